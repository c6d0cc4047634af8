// One flight: from the menu's choice, through the live plot, back to the menu.
#pragma once

#include <string_view>

#include "app/ProgramObserver.h"
#include "console/Console.h"
#include "flight/FlightParameters.h"
#include "flight/PlotMode.h"

namespace boomerang {

// Shown on the bottom text row when a step of the flight cannot be computed.
inline constexpr std::string_view kFlightStoppedNotice = "This throw cannot fly on. Press a key.";

// Returns when a key ends the flight, or when a key is pressed after the
// landing. The parameters are only read; the observer hears of every state.
void runFlight(Console& console, const FlightParameters& parameters, PlotMode plotMode,
               ProgramObserver& observer = ProgramObserver::none());

}  // namespace boomerang
