// Checking what was written to the standard streams.
#include "host/common/CheckedOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace boomerang {

void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int finishOutput(std::string_view program, int status, void (*onFailure)(int reason)) {
  // Cleared so that a reason left by an earlier call is not reported as this flush's.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int reason = errno;
  // The stream's error flag outlasts the write that set it, so an earlier failure counts even when
  // this flush succeeds; the reason is then usually 0.
  const bool outFailed = !flushed || std::ferror(stdout) != 0;
  if (outFailed && onFailure != nullptr) onFailure(reason);
  bool errFailed = std::ferror(stderr) != 0;
  if (outFailed && !errFailed) {
    const char* why = reason != 0 ? std::strerror(reason) : "write error";
    errFailed = std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", static_cast<int>(program.size()),
                             program.data(), why) < 0;
  }
  // A status that already tells of a failure is kept.
  if ((outFailed || errFailed) && status == 0) return 1;
  return status;
}

}  // namespace boomerang
