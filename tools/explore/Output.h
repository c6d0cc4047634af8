// The explorer's standard output, written with write(2) a whole block of rows
// at a time, so that a stop signal never leaves half a row; every write is
// checked. And the progress bar on stderr, only when it is a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace boomerang {

class RowOutput {
 public:
  // False once a write failed; the error is then in `error()`.
  bool write(std::string_view text);
  const std::string& error() const { return error_; }

 private:
  std::string error_;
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
