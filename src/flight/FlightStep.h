// One 0.1 s step of the flight.
#pragma once

#include <vector>

#include "console/Single.h"
#include "flight/FlightState.h"
#include "flight/FlightStatements.h"

namespace boomerang {

// atan(x / sqrt(-x * x + 1)), in that order; only defined for -1 < x < 1.
Single arcsine(Single x);

// Advances the state in place. Outside the domain of its operations (a speed
// of 0, a plane of travel at the vertical) it throws the arithmetic's Fault
// from the failing statement; the fields set before it keep their new values.
//
// The step is tried first in host floats, whose operations give the same
// results wherever every result stays in the host's normal range and every
// sine, cosine and arctangent rounds clearly; where not, it is done in Single.
void stepFlight(FlightState& state);

// The same step done in Single alone, operation by operation.
void stepFlightInSingle(FlightState& state);

namespace detail {

// The step in host floats in each form this processor runs, the widest (the
// one stepFlight takes) first: true where it kept its results, false where it
// left the state as it was.
using FastStepFunction = bool (*)(FlightState&);
struct FastStepForm {
  const char* name;
  FastStepFunction step;
};
std::vector<FastStepForm> fastStepFormsHere();

}  // namespace detail

}  // namespace boomerang
