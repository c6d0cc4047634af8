// Ctrl-C and the other stop signals: the handler only notes the signal; the
// sweep looks at it between throws and the tool ends with status 128 + N.
#pragma once

namespace boomerang {

// Also lets a write to a closed pipe fail instead of ending the program.
void catchStopSignals();
// The signal that asked to stop, or 0.
int stopSignal();
// For a caller in the same process that sees the signal first (Python's
// Ctrl-C): asks the run to stop as if `signal` had come, and clears that
// request once the run is over.
void requestStop(int signal);
void clearStopRequest();

}  // namespace boomerang
