// The local search behind --refine: from a throw of the grid, a compass search
// over the four launch values within their accepted ranges for a smaller
// return distance. It keeps a move only when it comes closer, so the result is
// never worse than the start.
#pragma once

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "common/ThrowBatch.h"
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

// The searches from several starts side by side: each round takes the next
// trial of every search still going and flies them together with `kernel`
// (the scalar step for a handful). Each search makes the same trials and
// ends where refineThrow ends.
std::vector<RefinedThrow> refineThrows(std::span<const FlightParameters> starts,
                                       std::span<const ThrowSummary> startSummaries,
                                       const std::array<double, 4>& steps, FlightKernel kernel);

}  // namespace boomerang
