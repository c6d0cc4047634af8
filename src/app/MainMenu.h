// The main menu: the five values, the two plots and the exit, and the entry
// of one value with its range test.
#pragma once

#include "app/ProgramObserver.h"
#include "console/Console.h"
#include "flight/FlightParameters.h"
#include "flight/LaunchValues.h"

namespace boomerang {

// The column of every value's entry; the rows are the values' menu rows.
inline constexpr int kEntryColumn = 45;

void drawMenu(Console& console, const FlightParameters& parameters);

// Asks at the value's menu row until its field holds a value in its range.
void editParameter(Console& console, FlightParameters& parameters, const LaunchValue& value,
                   ProgramObserver& observer = ProgramObserver::none());

// Serves the menu until "9" ends the program; never returns. The observer
// hears of the menu's values, of what the program waits for and of flights.
[[noreturn]] void runMenu(Console& console, FlightParameters& parameters,
                          ProgramObserver& observer = ProgramObserver::none());

}  // namespace boomerang
