// Output files written safely. A regular file (or a new one) is written to a
// temporary file beside it, created exclusively under a unique name, and
// renamed over it only when every byte has been written and flushed: a
// failed write removes the temporary file and leaves the path exactly as it
// was. A path that is something else (a device such as /dev/null, a named
// pipe) is written in place and never removed or replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace boomerang {

// Writes what `write` puts into the open file, which returns false with
// `error` set when it fails. False with `error` set ("cannot write PATH:
// REASON") when the file cannot be written.
bool writeFileSafely(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write,
                     std::string& error);

bool writeTextFileSafely(const std::string& path, std::string_view text, std::string& error);

// The same for a file written a piece at a time over a while: open() makes
// the temporary file (or opens a device or pipe in place), file() takes the
// pieces, commit() puts the whole in place. A writer that is not committed,
// or whose commit fails, removes its temporary file and leaves the path as
// it was.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string path) : path_(std::move(path)) {}
  ~SafeFileWriter() { discard(); }
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // False with `error` set ("cannot write PATH: REASON") when the file cannot be made.
  bool open(std::string& error);
  // The open file; null before open() and after commit() or discard().
  std::FILE* file() const { return file_; }
  // The temporary file, empty when there is none (a device or pipe is
  // written in place); for a signal handler that must remove it.
  const std::string& temporaryPath() const { return temporary_; }
  // Says that a write failed: with its errno, or 0 and a reason in words.
  // The first failure is the one commit() reports.
  void failed(int reason, const std::string& detail = {});
  // Flushes, syncs and closes the file and renames it into place; false
  // with `error` set after a failure, the temporary file removed.
  bool commit(std::string& error);
  // Closes the file and removes the temporary one: the path stays as it was.
  void discard();

 private:
  std::string path_;
  std::string target_;     // the file behind a symbolic link
  std::string temporary_;  // empty when written in place
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int reason_ = 0;
  std::string detail_;
};

// Whether writeFileSafely could write `path`, found without writing
// anything: 0, or the errno that says why not (ENOENT for a missing folder,
// EISDIR for a folder, EACCES, ENOTDIR, ...).
int whyNotWritable(const std::string& path);

// Whether `path` is a folder that files can be created in: 0 or an errno.
int whyNotWritableFolder(const std::string& path);

}  // namespace boomerang
