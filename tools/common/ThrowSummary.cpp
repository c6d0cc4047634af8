// The one definition of a throw's summary, shared by the trace tool and the
// explorer.
#include "common/ThrowSummary.h"

#include <cmath>
#include <cstdio>

#include "flight/FlightStep.h"

namespace boomerang {

// The launch counts as step 0: a throw that never climbs reports its launch height at step 0, and
// the first state added is compared with the launch orientation.
ThrowSummarizer::ThrowSummarizer(const FlightState& launch)
    : launch_(launch), last_(launch), maxHeight_(launch.z.toDouble()) {}

double ThrowSummarizer::distanceFromLaunch(const FlightState& state) const {
  const double dx = state.x.toDouble() - launch_.x.toDouble();
  const double dy = state.y.toDouble() - launch_.y.toDouble();
  const double dz = state.z.toDouble() - launch_.z.toDouble();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ThrowSummarizer::add(const FlightState& state) {
  ++steps_;
  // This must run before last_ is overwritten, since a flip is a difference from the state just
  // before.
  if (!(state.orientation == last_.orientation)) flips_.push_back(steps_);
  last_ = state;
  if (state.z.toDouble() > maxHeight_) {
    maxHeight_ = state.z.toDouble();
    maxHeightStep_ = steps_;
  }
  // The closest return counts only the states after the farthest one, the
  // first of equals winning in both.
  const double distance = distanceFromLaunch(state);
  // Distances 1, 3, 2, 2 leave the closest return at 2 on step 3; a following 4 is a new farthest
  // point and clears it, so a flight that ends there has none.
  if (distance > farthest_) {
    farthest_ = distance;
    closest_.reset();
  } else if (!closest_ || distance < closest_->distance) {
    closest_ = ClosestReturn{distance, steps_};
  }
}

ThrowSummary ThrowSummarizer::finish(std::optional<FaultKind> fault) const {
  ThrowSummary summary;
  summary.fault = fault;
  summary.steps = steps_;
  summary.flips = flips_;
  summary.maxHeight = maxHeight_;
  summary.maxHeightStep = maxHeightStep_;
  // Ten steps make a second, so 25 steps give 2.5; the divisor is a double to keep the fraction.
  summary.flightTime = steps_ / 10.0;
  summary.closestReturn = closest_;
  // A fault decides the outcome whatever the height, because last_ is then merely the last state
  // before the failing step.
  if (fault) {
    summary.outcome = ThrowSummary::Outcome::Failed;
  } else if (last_.z > Single(0)) {
    summary.outcome = ThrowSummary::Outcome::Unfinished;
  } else {
    summary.outcome = ThrowSummary::Outcome::Landed;
    // The landing is the first state at or below height 0, taken as it is without interpolation,
    // so its z can be negative.
    summary.landing = Position{last_.x.toDouble(), last_.y.toDouble(), last_.z.toDouble()};
  }
  return summary;
}

ThrowSummary flyThrow(const FlightParameters& parameters, PlotMode plotMode, std::vector<FlightState>* path) {
  FlightState state = makeLaunchState(parameters, plotMode);
  ThrowSummarizer summarizer(state);
  if (path != nullptr) path->push_back(state);
  // The height is tested before each step, so a launch at or below 0 flies no step and counts as
  // landed.
  for (int step = 0; state.z > Single(0) && step < kStepLimit; ++step) {
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      // The state of the step that threw is not added, so the summary counts completed steps and
      // the path ends with the last good state.
      return summarizer.finish(fault.kind);
    }
    summarizer.add(state);
    if (path != nullptr) path->push_back(state);
  }
  return summarizer.finish(std::nullopt);
}

std::string formatValue(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string summaryJson(const ThrowSummary& summary) {
  std::string json = "{\"steps\":" + std::to_string(summary.steps) + ",\"outcome\":";
  switch (summary.outcome) {
    case ThrowSummary::Outcome::Failed:
      // Reading the fault relies on finish, which sets Failed only together with a fault; a
      // summary filled in by other means must keep that pairing.
      json += "\"failed\",\"fault\":\"" + std::string(faultMessage(*summary.fault)) + "\"";
      break;
    case ThrowSummary::Outcome::Landed: json += "\"landed\""; break;
    case ThrowSummary::Outcome::Unfinished: json += "\"unfinished\""; break;
  }
  json += ",\"flips\":[";
  for (std::size_t i = 0; i < summary.flips.size(); ++i) {
    if (i > 0) json += ',';
    json += std::to_string(summary.flips[i]);
  }
  json += "],\"maxHeight\":" + formatValue(summary.maxHeight) +
          ",\"maxHeightStep\":" + std::to_string(summary.maxHeightStep);
  if (summary.landing) {
    json += ",\"landing\":{\"x\":" + formatValue(summary.landing->x) + ",\"y\":" + formatValue(summary.landing->y) +
            ",\"z\":" + formatValue(summary.landing->z) + "}";
  } else {
    json += ",\"landing\":null";
  }
  json += ",\"flightTime\":" + formatValue(summary.flightTime);
  if (summary.closestReturn) {
    json += ",\"closestReturn\":{\"distance\":" + formatValue(summary.closestReturn->distance) +
            ",\"step\":" + std::to_string(summary.closestReturn->step) + "}}\n";
  } else {
    json += ",\"closestReturn\":null}\n";
  }
  return json;
}

}  // namespace boomerang
