// Ctrl-C and the other stop signals: the handler only notes the signal; the
// sweep looks at it between throws and the tool ends with status 128 + N.
#pragma once

#include <atomic>

namespace boomerang {

// Also lets a write to a closed pipe fail instead of ending the program.
void catchStopSignals();
// The signal that asked to stop, or 0: the process's (the handler's), else
// the stop flag of this thread's run.
int stopSignal();

// A run's own stop request, for a caller in the same process that runs
// several at once and sees the signal first (Python's threads, each with its
// sweep): asking one run to stop leaves the others going.
using StopFlag = std::atomic<int>;

// The flag that stopSignal() reads on this thread, or nullptr.
StopFlag* threadStopFlag();

// Makes `flag` the flag of this thread until the scope ends. A run opens one
// on each thread it starts, with the flag of the thread that started it.
class StopScope {
 public:
  explicit StopScope(StopFlag* flag);
  ~StopScope();
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  StopFlag* previous_;
};

}  // namespace boomerang
