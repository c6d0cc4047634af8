// Where the explorer's rows go: standard output, written with write(2) a
// whole block of rows at a time, so that a stop signal never leaves half a
// row, every write checked; or a string, for a caller in the same process.
// And the progress bar on stderr, only when it is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace boomerang {

class RowSink {
 public:
  virtual ~RowSink() = default;
  // False once a write failed; the error is then in `error()`.
  virtual bool write(std::string_view text) = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

// Standard output.
class RowOutput final : public RowSink {
 public:
  bool write(std::string_view text) override;
  // The errno of the write that failed, 0 while none has.
  int errorNumber() const { return errorNumber_; }

 private:
  int errorNumber_ = 0;
};

// Appends every row to `text`.
class RowString final : public RowSink {
 public:
  bool write(std::string_view rows) override {
    text.append(rows);
    return true;
  }
  std::string text;
};

class ProgressBar {
 public:
  // Shown only when stderr is a terminal and `enabled`.
  ProgressBar(std::uint64_t total, bool enabled);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void update(std::uint64_t done);
  // Clears the bar's line, before other text goes to the same terminal.
  void clear();
  bool shown() const { return shown_; }

 private:
  std::uint64_t total_;
  bool active_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace boomerang
