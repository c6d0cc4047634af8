// The one definition of a throw's summary.
#include "flight/ThrowSummary.h"

#include <cmath>
#include <cstdio>

#include "flight/FlightStep.h"

namespace boomerang {

namespace {

Position pointOf(const FlightState& state) {
  return {state.x.toDouble(), state.y.toDouble(), state.z.toDouble()};
}

}  // namespace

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
  summary.maxHeightTime = track.maxHeightStep * kStepSeconds;
  summary.flightTime = track.steps * kStepSeconds;
  if (track.hasClosest != 0) summary.closestReturn = ClosestReturn{track.closestDistance, track.closestTime};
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

namespace {

const std::string& summaryFieldsHelp() {
  static const std::string text = [] {
    const std::string limit = std::to_string(kStepLimit);
    const std::string step = formatValue(kStepSeconds) + " s";
    return "  velocity, aim, tilt, layDown  the launch values\n"
           "  outcome          landed; failed (the flight model cannot carry the throw\n"
           "                   on); or unfinished (in the air after " + limit + " steps)\n"
           "  fault            why a failed throw stopped: Division by zero, Overflow or\n"
           "                   Illegal function call\n"
           "  steps            the states after the launch, one every " + step + "\n"
           "  flips            how many steps flipped the orientation\n"
           "  maxHeight, maxHeightTime  the highest state and when it is reached\n"
           "  flightTime       the time of the last state: steps times " + step + "\n"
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
  }();
  return text;
}

}  // namespace

const char* const kSummaryFieldsHelp = summaryFieldsHelp().c_str();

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
