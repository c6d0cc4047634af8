// The stop signals as a flag.
#include "tools/explore/Interrupt.h"

#include <atomic>
#include <csignal>

namespace boomerang {

namespace {

std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);  // safe in a signal handler

extern "C" void noteStopSignal(int signal) {
  int none = 0;
  gStopSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  // A closed pipe or the file size limit is a failed write that stops the
  // run like any other; the file size limit is reported with status 1, a
  // closed pipe ends the tool quietly once the run is over (ClosedPipe.h).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() { return gStopSignal.load(); }

void requestStop(int signal) { noteStopSignal(signal); }

void clearStopRequest() { gStopSignal.store(0); }

}  // namespace boomerang
