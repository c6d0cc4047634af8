// The signals that end the window front-end as they end the terminal one
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, the alarms, the user signals and every
// other one whose default action ends the process: see EndingSignals.h):
// while an object of this class lives they are blocked in every thread and
// read by a thread of its own, which closes the window's event loop with a
// quit event; the front-end then shuts the window and exits with 128 + the
// signal's number. A signal that was ignored when the program started stays
// ignored.
#pragma once

#include <atomic>
#include <thread>

#include <signal.h>

namespace boomerang {

class StopSignals {
 public:
  // Blocks the signals in the calling thread, before any other thread is
  // started, so that every thread started later inherits the block.
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  // Stops listening and lifts the block.
  ~StopSignals();

  // The first signal that came, 0 for none; safe from any thread.
  static int received();

 private:
  void listen();

  sigset_t previousMask_{};
  int signalFd_ = -1;
  int wakeFd_ = -1;
  std::thread listener_;
};

}  // namespace boomerang
