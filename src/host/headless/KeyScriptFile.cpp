// Bounded reading of key script files.
#include "host/headless/KeyScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

// Reads a whole key script into memory, from a named file or from standard input. Both routes end
// in one loop that gathers chunks up to a limit and hands the text to the caller only once the
// input has ended, so a failed read leaves the caller's script as it was. Each refusal sets the
// error text through one helper, whose false result becomes the result of the read.
bool fail(const std::string& path, const std::string& why, std::string& error) {
  error = "cannot read " + (path == "-" ? std::string("standard input") : shownText(path, kShownPathLength)) + ": " + why;
  return false;
}

std::string tooLarge() { return "larger than " + std::to_string(kMaxKeyScriptBytes / (1024 * 1024)) + " MiB"; }

// Up to one byte more than the limit, so that a larger input shows as such.
bool readBounded(int fd, const std::string& path, std::string& script, std::string& error) {
  std::string text;
  char buffer[65536];
  while (text.size() <= kMaxKeyScriptBytes) {
    // At exactly 16777216 bytes the loop asks for 1 more; it never asks for 0, whose result would
    // pass for the end of input.
    const std::size_t wanted = std::min(sizeof buffer, kMaxKeyScriptBytes + 1 - text.size());
    const ssize_t n = read(fd, buffer, wanted);
    if (n == 0) break;
    if (n < 0) {
      // A signal came before any data; the text gathered so far is kept.
      if (errno == EINTR) continue;
      return fail(path, std::strerror(errno), error);
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.size() > kMaxKeyScriptBytes) return fail(path, tooLarge(), error);
  script = std::move(text);
  return true;
}

}  // namespace

bool readKeyScriptFile(const std::string& path, std::string& script, std::string& error) {
  if (path == "-") return readBounded(STDIN_FILENO, path, script, error);
  // No blocking open: a named pipe with no writer is refused below, not waited for.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(path, std::strerror(errno), error);
  struct stat info {};
  bool ok = false;
  // Asked of the open descriptor, so the checks hold for the very file that is read.
  if (fstat(fd, &info) != 0) {
    fail(path, std::strerror(errno), error);
  } else if (S_ISDIR(info.st_mode)) {
    fail(path, std::strerror(EISDIR), error);
  } else if (!S_ISREG(info.st_mode)) {
    fail(path, "not a regular file (use - to read standard input)", error);
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxKeyScriptBytes) {
    // An early refusal only: a file that grows meanwhile is still stopped by the count in
    // readBounded.
    fail(path, tooLarge(), error);
  } else {
    ok = readBounded(fd, path, script, error);
  }
  close(fd);
  return ok;
}

}  // namespace boomerang
