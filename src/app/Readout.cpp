// The readout's texts, the same in every front-end.
#include "app/Readout.h"

#include <cmath>
#include <cstdio>

#include "console/Console.h"
#include "formats/SummaryFormat.h"

namespace boomerang {

namespace {

// A launch value as the menu shows it, without the blank before it.
std::string valueText(Single value) {
  std::string text = formatNumber(value);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// One decimal and the unit: 12.36 gives "12.4 m", and -0.04 rounds to -0 and comes out as "0.0 m".
std::string fixed(double value, const char* unit) {
  char text[48];
  // Rounding to 0.1 first, and adding 0 to turn -0 into 0, keeps a tiny
  // negative value from showing "-0.0".
  const double rounded = std::round(value * 10) / 10 + 0.0;
  // A value too long for the buffer is cut at 47 characters instead of running past its end.
  std::snprintf(text, sizeof text, "%.1f %s", rounded, unit);
  return text;
}

// Height is left out: a point 3 m along x and 4 m along y from the other is 5 m away at whatever
// z.
double groundDistance(const FlightState& a, const FlightState& b) {
  return std::hypot(a.x.toDouble() - b.x.toDouble(), a.y.toDouble() - b.y.toDouble());
}

}  // namespace

std::string metresText(double metres) { return fixed(metres, "m"); }
std::string secondsText(double seconds) { return fixed(seconds, "s"); }

std::string_view faultInPlainWords(FaultKind fault) {
  switch (fault) {
    case FaultKind::DivisionByZero: return "a division by zero";
    case FaultKind::Overflow: return "a number too large to hold";
    case FaultKind::IllegalFunctionCall: return "a value outside a function's range";
  }
  return "a value outside a function's range";
}

// The number of lines must equal kLaunchLines, because composeFlight cuts the report back to that
// many before it adds its own.
std::vector<std::string> launchLines(const FlightParameters& p) {
  return {"Velocity " + valueText(p.velocity) + " m/s", "Aim " + valueText(p.aim) + "\u00b0",
          "Tilt " + valueText(p.tilt) + "\u00b0", "Lay-down " + valueText(p.layDown) + "\u00b0",
          "View " + valueText(p.viewAngle) + "\u00b0"};
}

std::string launchSummary(const FlightParameters& p) {
  return valueText(p.velocity) + " m/s, aim " + valueText(p.aim) + "\u00b0, tilt " + valueText(p.tilt) +
         "\u00b0, lay-down " + valueText(p.layDown) + "\u00b0, view " + valueText(p.viewAngle) + "\u00b0";
}

namespace {

// The lines after the launch values, and the verdict.
void composeFlight(FlightReport& report) {
  const ThrowSummary& s = report.summary;
  std::vector<std::string>& lines = report.lines;
  // Drops the lines of the previous state and keeps the launch lines, so composing again for each
  // state does not pile lines up.
  lines.resize(kLaunchLines);
  report.verdict.reset();
  if (!report.finished()) {
    lines.push_back("Time " + secondsText(report.step * kStepSeconds));
    lines.push_back("Height " + metresText(report.state.z.toDouble()));
    lines.push_back("Distance " + metresText(report.groundDistance));
    return;
  }
  lines.push_back("Flight time " + secondsText(s.flightTime));
  lines.push_back("Highest " + metresText(s.maxHeight) + " at " + secondsText(s.maxHeightTime));
  if (s.closestReturn) {
    lines.push_back("Closest return " + metresText(s.closestReturn->distance) + " at " +
                    secondsText(s.closestReturn->time));
  } else {
    lines.push_back("No return");
  }
  if (s.landing) {
    lines.push_back("Touch-down " + metresText(s.landing->distance) + " away at " + secondsText(s.landing->time));
  }
  switch (report.phase) {
    case FlightReport::Phase::Flying: break;
    case FlightReport::Phase::Landed:
      // The closest return is asked first, not the touch-down: a throw that passed near enough and
      // then landed farther off still counts as having come back. A distance equal to the limit
      // counts too.
      if (s.closestReturn && s.closestReturn->distance <= kCameBackMetres) {
        report.verdict = "Came back to " + metresText(s.closestReturn->distance) + " at " +
                         secondsText(s.closestReturn->time);
      } else {
        // The landing is read without a test. This phase is set only in reached, after the
        // summarizer has been given the state that is no longer above the ground.
        report.verdict = "Landed " + metresText(s.landing->distance) + " away";
      }
      break;
    case FlightReport::Phase::Failed:
      // The time of the last state reached, the flight time beside it: a
      // throw that cannot take its first step stops at 0.0 s.
      report.verdict = "Stopped at " + secondsText(s.flightTime) + " by " +
                       std::string(faultInPlainWords(*s.fault));
      break;
    case FlightReport::Phase::Abandoned: report.verdict = "Abandoned at " + secondsText(s.flightTime); break;
  }
}

}  // namespace

FlightReadout::FlightReadout(const FlightParameters& parameters, PlotMode plotMode, const FlightState& launch)
    : summarizer_(launch), launch_(launch) {
  report_.plotMode = plotMode;
  report_.parameters = parameters;
  report_.state = launch;
  // The launch values do not change in flight: their lines are made once.
  report_.lines = launchLines(parameters);
  // Makes the report complete for the launch state, so that it can be shown before the first step.
  compose();
}

void FlightReadout::compose() {
  report_.step = summarizer_.steps();
  report_.groundDistance = groundDistance(report_.state, launch_);
  // Only a flight still under way gets its summary here. The other phases have stored theirs
  // before calling compose, and a second finish without the fault would replace the one that the
  // failed verdict reads.
  if (report_.phase == FlightReport::Phase::Flying) report_.summary = summarizer_.finish(std::nullopt);
  composeFlight(report_);
}

// The summarizer must take the state in before finish is called, or the landing would be missing
// from the summary. The result refers to the readout's own report, which the next call changes; a
// caller that needs the phase as it was must test it first, as runFlight does before it abandons.
const FlightReport& FlightReadout::reached(const FlightState& state) {
  summarizer_.add(state);
  report_.state = state;
  // A height of exactly 0 is a landing as well.
  if (!(state.z > Single(0))) {
    report_.phase = FlightReport::Phase::Landed;
    report_.summary = summarizer_.finish(std::nullopt);
  }
  compose();
  return report_;
}

// The report's state stays the last one reached, since the failed step is never added; step count
// and distance therefore belong to that state. The fault must go into the summary, where the
// verdict looks it up.
const FlightReport& FlightReadout::failed(FaultKind fault) {
  report_.phase = FlightReport::Phase::Failed;
  report_.summary = summarizer_.finish(fault);
  compose();
  return report_;
}

const FlightReport& FlightReadout::abandoned() {
  report_.phase = FlightReport::Phase::Abandoned;
  // The phase is already set, so compose keeps this summary and only renews the texts.
  report_.summary = summarizer_.abandon();
  compose();
  return report_;
}

// The verdict is null as long as the flight goes on.
std::string readoutJson(const FlightReport& report) {
  return "{\"lines\":" + jsonStrings(report.lines) + ",\"verdict\":" + jsonStringOrNull(report.verdict) +
         ",\"finished\":" + (report.finished() ? "true" : "false") + "}";
}

std::string flightReportJson(const FlightReport& report) {
  const char* mode = report.plotMode == PlotMode::Perspective ? "perspective" : "fourView";
  std::string out = std::string("{\"plotMode\":\"") + mode + "\",";
  // The text before ends with a comma and the text after begins with one, so the fields appended
  // here must bring none at either end.
  appendSummaryJsonFields(out, report.parameters, report.summary);
  return out + ",\"verdict\":" + jsonStringOrNull(report.verdict) + ",\"lines\":" + jsonStrings(report.lines) + "}";
}

}  // namespace boomerang
