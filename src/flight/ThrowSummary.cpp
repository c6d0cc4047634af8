// The one definition of a throw's summary.
#include "flight/ThrowSummary.h"

#include "flight/FlightStep.h"

namespace boomerang {

namespace {

Position pointOf(const FlightState& state) {
  return {state.x.toDouble(), state.y.toDouble(), state.z.toDouble()};
}

}  // namespace

// The track starts at the launch with 0 steps, so the launch state must not also be passed to add,
// which would count it as a step.
ThrowSummarizer::ThrowSummarizer(const FlightState& launch)
    : track_(summary::startTrack(pointOf(launch), launch.orientation.toDouble())) {}

void ThrowSummarizer::add(const FlightState& state) {
  // A flight ends at its first state on or below the ground, so the segment
  // to it is its last; anything added after it is below the ground and not
  // counted but for its step, flip and height.
  if (grounded_) {
    summary::noteState(track_, state.z.toDouble(), state.orientation.toDouble());
  } else if (!(state.z > Single(0))) {
    grounded_ = true;
    // The touch-down time falls inside the last step: if step 20 goes from z = 3 to z = -1, the
    // cut is at 3 / 4 of the segment and the time is (19 + 0.75) * 0.1 = 1.975 s, while the flight
    // time is 2.0 s.
    touchDown_ = summary::addLastState(track_, pointOf(state), state.orientation.toDouble());
  } else {
    summary::addAboveGround(track_, pointOf(state), state.orientation.toDouble());
  }
}

ThrowSummary summaryOf(const summary::Track<double>& track, std::optional<FaultKind> fault,
                       const std::optional<TouchDown>& touchDown) {
  ThrowSummary summary;
  summary.fault = fault;
  summary.steps = static_cast<int>(track.steps);
  summary.flips = static_cast<int>(track.flips);
  summary.maxHeight = track.maxHeight;
  // Stays 0 when no state rises above the launch height.
  summary.maxHeightTime = track.maxHeightStep * kStepSeconds;
  summary.flightTime = track.steps * kStepSeconds;
  if (track.hasClosest != 0) summary.closestReturn = ClosestReturn{track.closestDistance, track.closestTime};
  // A fault outranks a touch-down, and landing then stays empty.
  if (fault) {
    summary.outcome = ThrowSummary::Outcome::Failed;
  } else if (!touchDown) {
    summary.outcome = ThrowSummary::Outcome::Unfinished;
  } else {
    summary.outcome = ThrowSummary::Outcome::Landed;
    summary.landing = touchDown;
  }
  return summary;
}

ThrowSummary ThrowSummarizer::finish(std::optional<FaultKind> fault) const {
  return summaryOf(track_, fault, touchDown_);
}

ThrowSummary ThrowSummarizer::abandon() const {
  ThrowSummary summary = finish(std::nullopt);
  summary.outcome = ThrowSummary::Outcome::Abandoned;
  summary.landing.reset();
  return summary;
}

ThrowSummary flyThrow(const FlightParameters& parameters, PlotMode plotMode, std::vector<FlightState>* path) {
  FlightState state = makeLaunchState(parameters, plotMode);
  ThrowSummarizer summarizer(state);
  if (path != nullptr) path->push_back(state);
  // The height test matches the one in add, so the state that lands is still added before the loop
  // ends. A launch at height 0 or below takes no step and comes out Unfinished.
  for (int step = 0; state.z > Single(0) && step < kStepLimit; ++step) {
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      // The failed step may have changed some fields of the state already, so it reaches neither
      // the summarizer nor the path.
      ThrowSummary summary = summarizer.finish(fault.kind);
      summary.faultSite = fault.site;
      return summary;
    }
    summarizer.add(state);
    if (path != nullptr) path->push_back(state);
  }
  return summarizer.finish(std::nullopt);
}

}  // namespace boomerang
