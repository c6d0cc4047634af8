// The local search behind --refine: from a throw of the grid, a compass search
// over the four launch values within their accepted ranges for a better score
// (by default a smaller return distance). It keeps a move only when it scores
// better, so the result is never worse than the start.
#pragma once

#include <array>
#include <functional>
#include <functional>
#include <limits>
#include <optional>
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

// A throw's score, smaller being better; nullopt for a throw that does not count.
using RefineScore = std::function<std::optional<double>(const ThrowSummary&)>;

// `steps`: the first step along each value (velocity, aim, tilt, lay down),
// halved whenever no move scores better. Stops early at a stop signal.
// Without `score`, the return distance.
RefinedThrow refineThrow(const FlightParameters& start, const ThrowSummary& startSummary,
                         const std::array<double, 4>& steps, const RefineScore& score = {});

// Two throws are the same when all four launch values are.
bool sameLaunch(const FlightParameters& a, const FlightParameters& b);

// The searches from several starts side by side: each round takes the next
// trial of every search still going and flies them together with `kernel`
// (the scalar step for a handful). Each search makes the same trials and
// ends where refineThrow ends.
std::vector<RefinedThrow> refineThrows(std::span<const FlightParameters> starts,
                                       std::span<const ThrowSummary> startSummaries,
                                       const std::array<double, 4>& steps, FlightKernel kernel,
                                       const RefineScore& score = {});

// Two throws are the same when all four launch values are.
bool sameLaunch(const FlightParameters& a, const FlightParameters& b);

}  // namespace boomerang
