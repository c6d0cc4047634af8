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

bool sameLaunch(const FlightParameters& a, const FlightParameters& b) {
  for (const LaunchValue& value : kThrowValues) {
    if (!(a.*value.member == b.*value.member)) return false;
  }
  return true;
}

RefinedThrow refineThrow(const FlightParameters& start, const ThrowSummary& startSummary,
                         const std::array<double, 4>& steps, const RefineScore& score) {
  const auto scoreOf = [&](const ThrowSummary& summary) {
    if (!score) return returnDistance(summary);
    const std::optional<double> s = score(summary);
    return s ? *s : std::numeric_limits<double>::infinity();
  };
  RefinedThrow best{start, startSummary};
  double bestDistance = scoreOf(startSummary);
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
        const double distance = scoreOf(summary);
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
