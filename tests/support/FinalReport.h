// The final report of a throw, as the program's run gives it, for tests of
// what front-ends show of it.
#pragma once

#include <cstddef>
#include <vector>

#include "app/Readout.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"

namespace boomerang::testing {

inline FlightReport finalReport(const FlightParameters& parameters) {
  std::vector<FlightState> path;
  flyThrow(parameters, PlotMode::Perspective, &path);
  FlightReadout readout(parameters, PlotMode::Perspective, path.front());
  for (std::size_t i = 1; i < path.size(); ++i) readout.reached(path[i]);
  return readout.report();
}

}  // namespace boomerang::testing
