// The study view's flights: paths as drawn, replay, the session's last throws.
#include "study/StudyFlights.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace boomerang {

namespace {

// The view angle is left out: a throw repeated from another angle is the same throw, and the
// replacing entry brings its new angle along.
bool sameThrow(const FlightParameters& a, const FlightParameters& b) {
  return a.velocity == b.velocity && a.aim == b.aim && a.tilt == b.tilt && a.layDown == b.layDown;
}

}  // namespace

Position statePosition(const FlightState& state) {
  return {state.x.toDouble(), state.y.toDouble(), state.z.toDouble()};
}

StudyFlight flyStudyFlight(const FlightParameters& parameters) {
  StudyFlight flight;
  flight.parameters = parameters;
  flight.summary = flyThrow(parameters, PlotMode::Perspective, &flight.states);
  return flight;
}

std::vector<Position> drawnPath(const StudyFlight& flight) {
  std::vector<Position> path;
  path.reserve(flight.states.size());
  for (const FlightState& state : flight.states) path.push_back(statePosition(state));
  // The same two conditions as in drawnDuration, so that path and duration end at the same point.
  // A lone launch state is never moved to the ground.
  if (path.size() >= 2 && flight.summary.landing) {
    path.back() = {flight.summary.landing->x, flight.summary.landing->y, 0};
  }
  return path;
}

double drawnDuration(const StudyFlight& flight) {
  if (flight.summary.landing && flight.states.size() >= 2) return flight.summary.landing->time;
  // The first state is the launch at time 0, so 31 states span 30 steps.
  return flight.states.empty() ? 0 : static_cast<double>(flight.states.size() - 1) * kStepSeconds;
}

// Finds the segment that holds the time and interpolates position and speed along it. Without
// states the default point comes back; a NaN time counts as the launch.
ReplayPoint replayAt(const StudyFlight& flight, double time) {
  ReplayPoint point;
  if (flight.states.empty()) return point;
  const std::vector<Position> path = drawnPath(flight);
  const double end = drawnDuration(flight);
  point.time = std::isnan(time) ? 0 : std::clamp(time, 0.0, end);
  const Position launch = path.front();
  const int last = static_cast<int>(path.size()) - 1;
  // The step whose segment holds the time; the last segment ends at the
  // touch-down for a flight that landed, earlier than a whole step.
  int step = std::min(static_cast<int>(std::floor(point.time / kStepSeconds + 1e-9)), last);
  double fraction = 0;
  if (step < last) {
    const double start = step * kStepSeconds;
    // With four states and a touch-down at 2.5 steps, the last segment is half a step long, so
    // time 2.25 is fraction 0.5 of it.
    const double length = (step + 1 == last) ? end - start : kStepSeconds;
    fraction = length > 0 ? std::clamp((point.time - start) / length, 0.0, 1.0) : 0.0;
    // A time at a segment's end is reported as the next state rather than as interpolated. This is
    // how the touch-down becomes the last step, with that state's speed.
    if (fraction >= 1 - 1e-12) {
      ++step;
      fraction = 0;
    }
  }
  // From here on an interpolated point has step below last, which keeps the reads at i + 1 inside
  // both vectors.
  point.step = step;
  point.interpolated = fraction > 1e-12;
  const std::size_t i = static_cast<std::size_t>(step);
  if (point.interpolated) {
    point.position = summary::along(path[i], path[i + 1], fraction);
    const double a = flight.states[i].speed.toDouble();
    const double b = flight.states[i + 1].speed.toDouble();
    point.speed = a + (b - a) * fraction;
  } else {
    point.position = path[i];
    point.speed = flight.states[i].speed.toDouble();
  }
  // Height is left out: this is the distance over the ground.
  point.fromThrower = std::hypot(point.position.x - launch.x, point.position.y - launch.y);
  return point;
}

std::string replayText(const ReplayPoint& point) {
  std::string text = secondsText(point.time) + ": height " + metresText(point.position.z) + ", speed " +
                     metresText(point.speed) + "/s, " + metresText(point.fromThrower) + " from the thrower";
  if (point.interpolated) {
    text += " (between steps " + std::to_string(point.step) + " and " + std::to_string(point.step + 1) + ")";
  } else {
    text += " (at step " + std::to_string(point.step) + ")";
  }
  return text;
}

std::string throwValuesText(const FlightParameters& parameters) {
  std::string text = launchSummary(parameters);
  // Cuts the text from its last view part onwards; a text without one stays whole.
  if (const std::size_t view = text.rfind(", view "); view != std::string::npos) text.resize(view);
  return text;
}

// Places the flight last, as the current throw, after settling its colour: that of the same throw
// kept earlier, else that of the oldest when the list is full, else the first free one.
void StudyThrows::add(StudyFlight flight) {
  int colour = -1;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (sameThrow(it->flight.parameters, flight.parameters)) {
      colour = it->colour;
      entries_.erase(it);
      // The erase has invalidated the iterator, so the loop must end here; add keeps at most one
      // entry for each throw.
      break;
    }
  }
  // A repeated throw has already made its own room, so the oldest goes only for a really new one.
  if (colour < 0 && entries_.size() >= kMostThrows) {
    colour = entries_.front().colour;
    entries_.erase(entries_.begin());
  }
  if (colour < 0) {
    // The first colour that no throw shown has.
    for (colour = 0; colour < kColours; ++colour) {
      // Fewer than eight entries are left here, so one of the eight colours is always free and the
      // loop ends with a valid index.
      const bool taken =
          std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.colour == colour; });
      if (!taken) break;
    }
  }
  // Enters as shown, even if the throw it replaces was hidden.
  entries_.push_back({std::move(flight), colour, false});
}

void StudyThrows::setHidden(std::size_t index, bool hidden) {
  if (index < entries_.size()) entries_[index].hidden = hidden;
}

double studyViewAngle(const StudyThrows& throws, double withoutThrow) {
  return throws.empty() ? withoutThrow : throws.entries().back().flight.parameters.viewAngle.toDouble();
}

// A flying report at step 0 starts a new flight and drops one still unfinished. Reports before
// such a start are ignored, so a flight's states always begin at the launch.
void StudyRecorder::take(const FlightReport& report, StudyThrows& into) {
  if (report.step == 0 && report.phase == FlightReport::Phase::Flying) {
    flying_.emplace();
    flying_->parameters = report.parameters;
  }
  if (!flying_) return;
  // A fault or a key ends the run without a new state.
  if (static_cast<std::size_t>(report.step) == flying_->states.size()) flying_->states.push_back(report.state);
  flying_->summary = report.summary;
  if (!report.finished()) return;
  into.add(std::move(*flying_));
  // Moving out leaves the optional engaged, so it is emptied explicitly; later reports then wait
  // for a new launch.
  flying_.reset();
}

StudyThrows StudyRecorder::shownThrows() const {
  // Works on a copy: adding the unfinished flight may replace a throw or push out the oldest, and
  // the recorder's own list must not change for that.
  StudyThrows throws = throws_;
  if (flying_ && !flying_->states.empty()) throws.add(*flying_);
  return throws;
}

}  // namespace boomerang
