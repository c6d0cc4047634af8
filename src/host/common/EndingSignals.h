// The signals that end the program from outside: those whose default action
// ends the process, less the ones of a fault in the program itself (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT), which a sanitizer or a core dump reports.
// A front-end that changes the terminal or holds a window catches all of
// these, so that it can put things back before the process ends with 128 + N.
#pragma once

#include <vector>

namespace boomerang {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT first, then the rest (the alarms, the
// user and power signals, SIGTRAP, SIGSYS, the CPU limit, SIGIO and every
// real-time signal). SIGPIPE and SIGXFSZ are not among them: the program
// ignores those, so that a write that fails is told as an error.
const std::vector<int>& endingSignals();

}  // namespace boomerang
