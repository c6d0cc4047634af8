// The local search behind --refine: from a throw of the grid, a compass search
// over the four launch values within their accepted ranges for a smaller
// return distance. It keeps a move only when it comes closer, so the result is
// never worse than the start.
#pragma once

#include <array>
#include <limits>

#include "flight/ThrowSummary.h"
#include "flight/FlightParameters.h"

namespace boomerang {

inline constexpr int kRefineEvaluations = 600;  // flights per start, at most

struct RefinedThrow {
  FlightParameters parameters;
  ThrowSummary summary;
};

// The return distance of a throw that lands and comes back; infinity otherwise.
double returnDistance(const ThrowSummary& summary);

// `steps`: the first step along each value (velocity, aim, tilt, lay down),
// halved whenever no move comes closer. Stops early at a stop signal.
RefinedThrow refineThrow(const FlightParameters& start, const ThrowSummary& startSummary,
                         const std::array<double, 4>& steps);

}  // namespace boomerang
