// The one definition of a throw's summary.
#include "flight/ThrowSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flight/FlightStep.h"

namespace boomerang {

namespace {

Position pointOf(const FlightState& state) { return {state.x.toDouble(), state.y.toDouble(), state.z.toDouble()}; }

double distance(const Position& a, const Position& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The parameter in [0, 1] of the point of segment a-b nearest to p.
double nearestOnSegment(const Position& a, const Position& b, const Position& p) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const double length2 = dx * dx + dy * dy + dz * dz;
  if (length2 == 0) return 0;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length2;
  return std::clamp(t, 0.0, 1.0);
}

Position along(const Position& a, const Position& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

}  // namespace

ThrowSummarizer::ThrowSummarizer(const FlightState& launch)
    : launch_(pointOf(launch)), last_(launch_), lastOrientation_(launch.orientation), maxHeight_(launch_.z) {}

double ThrowSummarizer::distanceFromLaunch(const Position& p) const { return distance(p, launch_); }

void ThrowSummarizer::add(const FlightState& state) {
  ++steps_;
  if (!(state.orientation == lastOrientation_)) ++flips_;
  lastOrientation_ = state.orientation;
  Position end = pointOf(state);
  if (end.z > maxHeight_) {
    maxHeight_ = end.z;
    maxHeightStep_ = steps_;
  }
  // The segment from the last state to this one, cut at the ground. A flight
  // ends at its first state on or below the ground, so this is its last
  // segment; anything added after it is below the ground and not counted.
  if (grounded_) return;
  double reach = 1;  // how much of the segment is above the ground
  if (!(state.z > Single(0))) {
    grounded_ = true;
    reach = last_.z > end.z ? last_.z / (last_.z - end.z) : 1;
    end = along(last_, end, reach);
    end.z = 0;
    const double time = (steps_ - 1 + reach) * kStepSeconds;
    touchDown_ = TouchDown{end.x, end.y, time, std::hypot(end.x - launch_.x, end.y - launch_.y)};
  }
  // The closest return counts only the path after its farthest point, the
  // first of equals winning in both. The distance along a segment is convex,
  // so the farthest point of the path is one of its corners.
  const double endDistance = distanceFromLaunch(end);
  if (endDistance > farthest_) {
    farthest_ = endDistance;
    closest_.reset();
  } else {
    const double t = nearestOnSegment(last_, end, launch_);
    const double nearest = distanceFromLaunch(along(last_, end, t));
    if (!closest_ || nearest < closest_->distance) {
      closest_ = ClosestReturn{nearest, (steps_ - 1 + t * reach) * kStepSeconds};
    }
  }
  last_ = end;
}

ThrowSummary ThrowSummarizer::finish(std::optional<FaultKind> fault) const {
  ThrowSummary summary;
  summary.fault = fault;
  summary.steps = steps_;
  summary.flips = flips_;
  summary.maxHeight = maxHeight_;
  summary.maxHeightTime = maxHeightStep_ * kStepSeconds;
  summary.flightTime = steps_ * kStepSeconds;
  summary.closestReturn = closest_;
  if (fault) {
    summary.outcome = ThrowSummary::Outcome::Failed;
  } else if (!touchDown_) {
    summary.outcome = ThrowSummary::Outcome::Unfinished;
  } else {
    summary.outcome = ThrowSummary::Outcome::Landed;
    summary.landing = touchDown_;
  }
  return summary;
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
  for (int step = 0; state.z > Single(0) && step < kStepLimit; ++step) {
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      ThrowSummary summary = summarizer.finish(fault.kind);
      summary.faultSite = fault.site;
      return summary;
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

LaunchTexts launchTexts(const FlightParameters& parameters) {
  return {formatValue(parameters.velocity.toDouble()), formatValue(parameters.aim.toDouble()),
          formatValue(parameters.tilt.toDouble()), formatValue(parameters.layDown.toDouble())};
}

const char* const kSummaryFieldsHelp =
    "  velocity, aim, tilt, layDown  the launch values\n"
    "  outcome          landed; failed (the flight model cannot carry the throw\n"
    "                   on); or unfinished (in the air after 10000 steps)\n"
    "  fault            why a failed throw stopped: Division by zero, Overflow or\n"
    "                   Illegal function call\n"
    "  steps            the states after the launch, one every 0.1 s\n"
    "  flips            how many steps flipped the orientation\n"
    "  maxHeight, maxHeightTime  the highest state and when it is reached\n"
    "  flightTime       the time of the last state: steps times 0.1 s\n"
    "  landingX, landingY, landingTime  the touch-down: where the last segment\n"
    "                   of the path (straight from the last state above the\n"
    "                   ground to the first one on or below it) reaches z = 0\n"
    "  landingDistance  on the ground, from below the launch point to the\n"
    "                   touch-down\n"
    "  returnDistance, returnTime  the closest return: the nearest the path\n"
    "                   (straight segments between states, ending at the\n"
    "                   touch-down) comes to the launch point after the point\n"
    "                   of the path farthest from it, the time interpolated on\n"
    "                   its segment; none if nothing follows that point\n"
    "  Distances in metres, times in seconds; 9 significant digits. What a throw\n"
    "  never reached is null in JSON and empty in CSV.\n";

std::string_view outcomeName(ThrowSummary::Outcome outcome) {
  switch (outcome) {
    case ThrowSummary::Outcome::Landed: return "landed";
    case ThrowSummary::Outcome::Failed: return "failed";
    case ThrowSummary::Outcome::Unfinished: return "unfinished";
    case ThrowSummary::Outcome::Abandoned: return "abandoned";
  }
  return "unfinished";
}

namespace {

struct Field {
  const char* name;
  std::optional<std::string> text;  // nullopt: not known
  bool quoted = false;
};

constexpr std::size_t kFieldCount = 17;

// One figure of the touch-down or the closest return; not known without it.
template <class Figures>
std::optional<std::string> figureOf(const std::optional<Figures>& figures, double Figures::*figure) {
  if (!figures) return std::nullopt;
  return formatValue((*figures).*figure);
}

std::array<Field, kFieldCount> fieldsOf(const LaunchTexts& launch, const ThrowSummary& s) {
  return {{
      {"velocity", launch[0]},
      {"aim", launch[1]},
      {"tilt", launch[2]},
      {"layDown", launch[3]},
      {"outcome", std::string(outcomeName(s.outcome)), true},
      {"fault", s.fault ? std::optional(std::string(faultMessage(*s.fault))) : std::nullopt, true},
      {"steps", std::to_string(s.steps)},
      {"flips", std::to_string(s.flips)},
      {"maxHeight", formatValue(s.maxHeight)},
      {"maxHeightTime", formatValue(s.maxHeightTime)},
      {"flightTime", formatValue(s.flightTime)},
      {"landingX", figureOf(s.landing, &TouchDown::x)},
      {"landingY", figureOf(s.landing, &TouchDown::y)},
      {"landingTime", figureOf(s.landing, &TouchDown::time)},
      {"landingDistance", figureOf(s.landing, &TouchDown::distance)},
      {"returnDistance", figureOf(s.closestReturn, &ClosestReturn::distance)},
      {"returnTime", figureOf(s.closestReturn, &ClosestReturn::time)},
  }};
}

}  // namespace

std::string summaryCsvHeader() {
  std::string header;
  for (const Field& field : fieldsOf({}, ThrowSummary{})) {
    if (!header.empty()) header += ',';
    header += field.name;
  }
  return header + '\n';
}

std::string summaryJsonFields(const LaunchTexts& launch, const ThrowSummary& summary) {
  std::string out;
  for (const Field& field : fieldsOf(launch, summary)) {
    if (!out.empty()) out += ',';
    out += '"';
    out += field.name;
    out += "\":";
    if (!field.text) {
      out += "null";
    } else if (field.quoted) {
      out += '"' + *field.text + '"';
    } else {
      out += *field.text;
    }
  }
  return out;
}

std::string summaryRow(RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  if (format == RowFormat::Json) return '{' + summaryJsonFields(launch, summary) + '}';
  std::string out;
  bool first = true;
  for (const Field& field : fieldsOf(launch, summary)) {
    if (!first) out += ',';
    first = false;
    if (field.text) out += *field.text;
  }
  return out;
}

}  // namespace boomerang
