// One 0.1 s step of the flight.
#pragma once

#include "console/Single.h"
#include "flight/FlightState.h"

namespace boomerang {

inline constexpr Single kTimeStep = 0.1F;
// One unit in the last place above the single value nearest to 9.81: the
// value the flight has always been computed with.
inline constexpr Single kGravity = 9.810001373291015625F;
inline constexpr Single kTurnPerMetre = 0.06F;
inline constexpr Single kSpeedRetention = 0.975F;

// atan(x / sqrt(-x * x + 1)), in that order; only defined for -1 < x < 1.
Single arcsine(Single x);

// Advances the state in place. Outside the domain of its operations (a speed
// of 0, a plane of travel at the vertical) it throws the arithmetic's Fault
// from the failing statement; the fields set before it keep their new values.
void stepFlight(FlightState& state);

}  // namespace boomerang
