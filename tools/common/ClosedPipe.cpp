// The quiet end of a tool whose reader went away.
#include "common/ClosedPipe.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace boomerang {

namespace {

bool gPipeIgnoredAtStart = false;

}  // namespace

void noteStartingPipeAction() {
  struct sigaction action {};
  if (sigaction(SIGPIPE, nullptr, &action) == 0) gPipeIgnoredAtStart = action.sa_handler == SIG_IGN;
}

bool readerGone(int error) { return error == EPIPE && !gPipeIgnoredAtStart; }

void endByClosedPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);  // only if the signal could not end the program
}

}  // namespace boomerang
