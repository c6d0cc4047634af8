// Compiled with the core's sources into a library of its own, at -O0 and
// with the core's namespace renamed, so that it links beside the shipped
// core without a clash.
#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"
#undef boomerang

#include "PlainFlight.h"

namespace boomerang::testing {

namespace core = ::boomerang_unoptimised;

PlainFlight flyUnoptimised(const PlainThrow& t) {
  core::FlightParameters parameters;
  parameters.velocity = t.velocity;
  parameters.aim = t.aim;
  parameters.tilt = t.tilt;
  parameters.layDown = t.layDown;
  core::FlightState state =
      core::makeLaunchState(parameters, t.fourView ? core::PlotMode::FourView : core::PlotMode::Perspective);
  PlainFlight flight;
  flight.states.push_back(plainOf(state));
  while (state.z > core::Single(0) && flight.states.size() <= core::kStepLimit) {
    try {
      core::stepFlight(state);
    } catch (const core::Fault& fault) {
      flight.faulted = true;
      flight.faultKind = static_cast<int>(fault.kind);
      flight.faultSite = static_cast<std::uint32_t>(fault.site);
      flight.stopped = plainOf(state);
      break;
    }
    flight.states.push_back(plainOf(state));
  }
  return flight;
}

}  // namespace boomerang::testing
