// The flight step in the arithmetic's own single-precision numbers.
#include "flight/FlightStep.h"

namespace boomerang {

Single arcsine(Single x) { return arcsineOf(x); }

void stepFlight(FlightState& s) { flightStatements(s); }

}  // namespace boomerang
