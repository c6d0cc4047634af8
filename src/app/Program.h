// The program's entry point: start-up, the instruction pages, then the menu
// until the program ends.
#pragma once

#include "console/Host.h"

namespace boomerang {

// Runs the whole program on the host; returns how it ended, after telling the
// host through programEnded.
ProgramOutcome runProgram(Host& host);

}  // namespace boomerang
