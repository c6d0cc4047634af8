// What a front-end shows beside the plot: the launch values, the flight as
// it goes and a verdict at its end. The run reports every state it reaches
// (Host::flightReport); the texts are made here once, for every front-end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/FaultKind.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"
#include "formats/Json.h"  // the JSON strings of both JSON forms

namespace boomerang {

// The first lines of a report are the launch values, this many.
inline constexpr std::size_t kLaunchLines = 5;

// A verdict of "came back" takes a closest return within this many metres.
inline constexpr double kCameBackMetres = 2.0;

struct FlightReport {
  enum class Phase { Flying, Landed, Failed, Abandoned };
  Phase phase = Phase::Flying;
  PlotMode plotMode = PlotMode::Perspective;
  FlightParameters parameters;
  FlightState state;  // the latest state reached
  int step = 0;       // its step, 0 for the launch
  // Metres on the ground from below the launch point to the latest state.
  double groundDistance = 0;
  // The summary of the flight so far; final once finished.
  ThrowSummary summary;
  // The readout's text: the five launch values, then the flight's figures.
  std::vector<std::string> lines;
  // One line once the flight is over.
  std::optional<std::string> verdict;
  bool finished() const { return phase != Phase::Flying; }
};

// Follows one run, state by state, and keeps its report up to date.
class FlightReadout {
 public:
  FlightReadout(const FlightParameters& parameters, PlotMode plotMode, const FlightState& launch);
  // A state after a step; the flight has landed when it is not above the ground.
  const FlightReport& reached(const FlightState& state);
  // The next step could not be computed.
  const FlightReport& failed(FaultKind fault);
  // A key ended the run in the air.
  const FlightReport& abandoned();
  const FlightReport& report() const { return report_; }

 private:
  void compose();
  ThrowSummarizer summarizer_;
  FlightState launch_;
  FlightReport report_;
};

// The readout's first lines: "Velocity 32 m/s", "Aim 15\u00b0", ...
std::vector<std::string> launchLines(const FlightParameters& parameters);

// The five values on one line: "32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0".
std::string launchSummary(const FlightParameters& parameters);

// A distance to 0.1 m, "6.1 m"; a time to 0.1 s, "7.4 s".
std::string metresText(double metres);
std::string secondsText(double seconds);

// The fault as a user reads it: "a division by zero".
std::string_view faultInPlainWords(FaultKind fault);

// {"lines":[...],"verdict":"..." or null,"finished":true or false}
std::string readoutJson(const FlightReport& report);

// One finished flight as a JSON object: the plot mode, the summary's fields
// (those of the tools' rows), the verdict and the lines.
std::string flightReportJson(const FlightReport& report);

}  // namespace boomerang
