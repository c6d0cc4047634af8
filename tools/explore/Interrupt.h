// Ctrl-C and the other stop signals: the handler only notes the signal; the
// sweep looks at it between throws and the tool ends with status 128 + N.
#pragma once

namespace boomerang {

// Also lets a write to a closed pipe fail instead of ending the program.
void catchStopSignals();
// The signal that asked to stop, or 0.
int stopSignal();

}  // namespace boomerang
