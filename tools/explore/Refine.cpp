// Compass search on single values: each trial value is rounded to single
// precision, since that is what the menu can hold and the flight uses.
#include "tools/explore/Refine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flight/LaunchValues.h"
#include "tools/explore/Interrupt.h"

namespace boomerang {

double returnDistance(const ThrowSummary& summary) {
  if (summary.outcome != ThrowSummary::Outcome::Landed || !summary.closestReturn) {
    return std::numeric_limits<double>::infinity();
  }
  return summary.closestReturn->distance;
}

namespace {

// One compass search, a trial at a time: next() names the next throw to
// fly, or none when the search is over, and tell() takes its summary. The
// search: in rounds, each value in turn is tried a step up, then a step
// down (within its range, as a single value, skipping a trial that does not
// change it); the first trial of a value that comes closer is kept and the
// search moves on to the next value. A round without a move halves every
// step; the search ends after kRefineEvaluations flights, at a stop signal,
// or when no trial changes any value.
class CompassSearch {
 public:
  CompassSearch(const FlightParameters& start, const ThrowSummary& startSummary, const std::array<double, 4>& steps,
                const RefineScore& score)
      : score_(score), best_{start, startSummary}, bestDistance_(scoreOf(startSummary)), step_(steps) {
    done_ = !std::isfinite(bestDistance_);
  }

  std::optional<FlightParameters> next() {
    for (;;) {
      if (done_) return std::nullopt;
      if (roundStarts_) {
        if (evaluations_ >= kRefineEvaluations || stopSignal() != 0) {
          done_ = true;
          continue;
        }
        moved_ = false;
        anyTrial_ = false;
        value_ = 0;
        direction_ = 0;
        roundStarts_ = false;
      }
      // A value is started only while flights are left; its second
      // direction is tried even when its first used the last one.
      if (value_ >= 4 || (direction_ == 0 && evaluations_ >= kRefineEvaluations)) {
        if (!moved_) {
          if (!anyTrial_) {
            done_ = true;
            continue;
          }
          for (double& s : step_) s /= 2;
        }
        roundStarts_ = true;
        continue;
      }
      if (direction_ >= 2) {
        ++value_;
        direction_ = 0;
        continue;
      }
      const LaunchValue& value = kThrowValues[value_];
      const Single current = best_.parameters.*value.member;
      const double sign = direction_ == 0 ? 1.0 : -1.0;
      const double wanted = std::clamp(current.toDouble() + sign * step_[value_], value.lowest.toDouble(),
                                        value.highest.toDouble());
      const Single trial = Single::fromDouble(wanted);
      if (trial == current) {
        ++direction_;
        continue;
      }
      anyTrial_ = true;
      trial_ = best_.parameters;
      trial_.*value.member = trial;
      return trial_;
    }
  }

  void tell(ThrowSummary summary) {
    ++evaluations_;
    const double distance = scoreOf(summary);
    if (distance < bestDistance_) {
      best_ = {trial_, std::move(summary)};
      bestDistance_ = distance;
      moved_ = true;
      ++value_;
      direction_ = 0;
    } else {
      ++direction_;
    }
  }

  const RefinedThrow& best() const { return best_; }

 private:
  double scoreOf(const ThrowSummary& summary) const {
    if (!score_) return returnDistance(summary);
    const std::optional<double> s = score_(summary);
    return s ? *s : std::numeric_limits<double>::infinity();
  }

  const RefineScore& score_;
  RefinedThrow best_;
  double bestDistance_;
  std::array<double, 4> step_;
  int evaluations_ = 0;
  bool done_ = false;
  bool roundStarts_ = true;
  bool moved_ = false;
  bool anyTrial_ = false;
  std::size_t value_ = 0;
  int direction_ = 0;
  FlightParameters trial_;
};

// Below this many trials in a round the scalar step flies them: the lanes
// would fly mostly empty.
constexpr std::size_t kFewestForLanes = 8;

}  // namespace

std::vector<RefinedThrow> refineThrows(std::span<const FlightParameters> starts,
                                       std::span<const ThrowSummary> startSummaries,
                                       const std::array<double, 4>& steps, FlightKernel kernel,
                                       const RefineScore& score) {
  std::vector<CompassSearch> searches;
  searches.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) searches.emplace_back(starts[i], startSummaries[i], steps, score);
  std::vector<FlightParameters> trials;
  std::vector<std::size_t> askers;
  for (;;) {
    trials.clear();
    askers.clear();
    for (std::size_t i = 0; i < searches.size(); ++i) {
      if (const std::optional<FlightParameters> trial = searches[i].next()) {
        trials.push_back(*trial);
        askers.push_back(i);
      }
    }
    if (trials.empty()) break;
    std::vector<ThrowSummary> summaries = summarizeThrows(
        trials, PlotMode::Perspective, trials.size() < kFewestForLanes ? FlightKernel::Scalar : kernel);
    for (std::size_t t = 0; t < trials.size(); ++t) searches[askers[t]].tell(std::move(summaries[t]));
  }
  std::vector<RefinedThrow> refined;
  refined.reserve(searches.size());
  for (const CompassSearch& search : searches) refined.push_back(search.best());
  return refined;
}

RefinedThrow refineThrow(const FlightParameters& start, const ThrowSummary& startSummary,
                         const std::array<double, 4>& steps, const RefineScore& score) {
  return refineThrows(std::span(&start, 1), std::span(&startSummary, 1), steps, FlightKernel::Scalar, score).front();
}

bool sameLaunch(const FlightParameters& a, const FlightParameters& b) {
  for (const LaunchValue& value : kThrowValues) {
    if (!(a.*value.member == b.*value.member)) return false;
  }
  return true;
}

}  // namespace boomerang
