// The program's entry point: start-up, the instruction pages, then the menu
// until the program ends.
#pragma once

#include "app/ProgramObserver.h"
#include "console/Host.h"
#include "flight/FlightParameters.h"

namespace boomerang {

// Runs the whole program on the host; returns how it ended, after telling the
// host through programEnded. The observer hears what the program tells of
// itself beside the screen. The menu starts with `start`: the defaults
// unless the user asked for other launch values on the command line.
ProgramOutcome runProgram(Host& host, ProgramObserver& observer, const FlightParameters& start = FlightParameters{});
// The same with an observer that hears nothing.
ProgramOutcome runProgram(Host& host, const FlightParameters& start = FlightParameters{});

}  // namespace boomerang
