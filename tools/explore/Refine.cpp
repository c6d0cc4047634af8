// Compass search on single values: each trial value is rounded to single
// precision, since that is what the menu can hold and the flight uses.
#include "tools/explore/Refine.h"

#include <algorithm>
#include <cmath>

#include "flight/LaunchValues.h"
#include "tools/explore/Interrupt.h"

namespace boomerang {

double returnDistance(const ThrowSummary& summary) {
  if (summary.outcome != ThrowSummary::Outcome::Landed || !summary.closestReturn) {
    return std::numeric_limits<double>::infinity();
  }
  return summary.closestReturn->distance;
}

RefinedThrow refineThrow(const FlightParameters& start, const ThrowSummary& startSummary,
                         const std::array<double, 4>& steps) {
  RefinedThrow best{start, startSummary};
  double bestDistance = returnDistance(startSummary);
  if (!std::isfinite(bestDistance)) return best;
  std::array<double, 4> step = steps;
  int evaluations = 0;
  while (evaluations < kRefineEvaluations && stopSignal() == 0) {
    bool moved = false;
    bool anyTrial = false;
    for (std::size_t i = 0; i < 4 && evaluations < kRefineEvaluations; ++i) {
      const LaunchValue& value = kThrowValues[i];
      const Single current = best.parameters.*value.member;
      for (const double direction : {1.0, -1.0}) {
        const double wanted = std::clamp(current.toDouble() + direction * step[i], value.lowest.toDouble(),
                                          value.highest.toDouble());
        const Single trial = Single::fromDouble(wanted);
        if (trial == current) continue;
        anyTrial = true;
        FlightParameters parameters = best.parameters;
        parameters.*value.member = trial;
        ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective);
        ++evaluations;
        const double distance = returnDistance(summary);
        if (distance < bestDistance) {
          best = {parameters, std::move(summary)};
          bestDistance = distance;
          moved = true;
          break;
        }
      }
    }
    if (!moved) {
      // Nothing left to try once every step is below the spacing of singles.
      if (!anyTrial) break;
      for (double& s : step) s /= 2;
    }
  }
  return best;
}

}  // namespace boomerang
