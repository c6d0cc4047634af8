// The main menu: the five values, the two plots and the exit, and the entry
// of one value with its range test.
#pragma once

#include <array>
#include <string_view>

#include "console/Console.h"
#include "flight/FlightParameters.h"

namespace boomerang {

struct ParameterEntry {
  std::string_view menuKey;
  int row;
  std::string_view prompt;
  Single FlightParameters::*field;
  Single upperLimit;
};

inline constexpr int kEntryColumn = 45;

inline const std::array<ParameterEntry, 5> kParameterEntries = {{
    {"1", 9, "NEW VELOCITY", &FlightParameters::velocity, 50},
    {"2", 11, "NEW AIM     ", &FlightParameters::aim, 45},
    {"3", 13, "NEW TILT    ", &FlightParameters::tilt, 45},
    {"4", 15, "NEW LAY DOWN", &FlightParameters::layDown, 50},
    {"5", 17, "NEW VIEW ANGLE", &FlightParameters::viewAngle, 90},
}};

void drawMenu(Console& console, const FlightParameters& parameters);

// Asks until the entry's field holds a value from 0 to its upper limit.
void editParameter(Console& console, FlightParameters& parameters, const ParameterEntry& entry);

// Serves the menu until "9" ends the program; never returns.
[[noreturn]] void runMenu(Console& console, FlightParameters& parameters);

}  // namespace boomerang
