// One 0.1 s step of the flight.
#pragma once

#include "console/Single.h"
#include "flight/FlightState.h"
#include "flight/FlightStatements.h"

namespace boomerang {

// atan(x / sqrt(-x * x + 1)), in that order; only defined for -1 < x < 1.
Single arcsine(Single x);

// Advances the state in place. Outside the domain of its operations (a speed
// of 0, a plane of travel at the vertical) it throws the arithmetic's Fault
// from the failing statement; the fields set before it keep their new values.
void stepFlight(FlightState& state);

}  // namespace boomerang
