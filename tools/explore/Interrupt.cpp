// The stop signals as a flag.
#include "tools/explore/Interrupt.h"

#include <atomic>
#include <csignal>

namespace boomerang {

namespace {

std::atomic<int> gStopSignal{0};
thread_local StopFlag* tStopFlag = nullptr;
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

int stopSignal() {
  if (const int signal = gStopSignal.load(); signal != 0) return signal;
  return tStopFlag != nullptr ? tStopFlag->load(std::memory_order_relaxed) : 0;
}

StopFlag* threadStopFlag() { return tStopFlag; }

StopScope::StopScope(StopFlag* flag) : previous_(tStopFlag) { tStopFlag = flag; }

StopScope::~StopScope() { tStopFlag = previous_; }

}  // namespace boomerang
