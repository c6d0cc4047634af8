// The summary of one throw, the same for every tool: how it ended, its steps
// and flips, the highest point, the landing, the flight time and how near it
// comes back to the launch point. Gathered state by state, so a tool that
// keeps no path can have it as well as one that keeps every state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/FaultKind.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"

namespace boomerang {

// A throw still in the air after this many steps is left unfinished.
inline constexpr int kStepLimit = 10000;

struct Position {
  double x = 0, y = 0, z = 0;
};

struct ClosestReturn {
  double distance = 0;  // metres from the launch point
  int step = 0;
};

struct ThrowSummary {
  enum class Outcome { Landed, Failed, Unfinished };
  Outcome outcome = Outcome::Unfinished;
  std::optional<FaultKind> fault;  // for Failed
  int steps = 0;
  std::vector<int> flips;  // the steps that flipped the orientation
  double maxHeight = 0;
  int maxHeightStep = 0;
  std::optional<Position> landing;  // for Landed
  double flightTime = 0;            // seconds
  // The nearest the path comes back to the launch point after the point
  // farthest from it; none when no state follows the farthest one.
  std::optional<ClosestReturn> closestReturn;
};

// Takes the states of one flight in order, the launch state first.
class ThrowSummarizer {
 public:
  explicit ThrowSummarizer(const FlightState& launch);
  void add(const FlightState& state);
  // The flight ended: landed, stopped by a fault, or at the step limit.
  ThrowSummary finish(std::optional<FaultKind> fault) const;

 private:
  double distanceFromLaunch(const FlightState& state) const;
  FlightState launch_;
  FlightState last_;
  int steps_ = 0;
  std::vector<int> flips_;
  double maxHeight_;
  int maxHeightStep_ = 0;
  double farthest_ = 0;
  std::optional<ClosestReturn> closest_;
};

// Flies the throw as the flight run does, while the height is above 0, up to
// kStepLimit steps. `path`, when given, receives every state, the launch first.
ThrowSummary flyThrow(const FlightParameters& parameters, PlotMode plotMode,
                      std::vector<FlightState>* path = nullptr);

// The summary as the trace tool prints it: one JSON object and a line end.
std::string summaryJson(const ThrowSummary& summary);

// The number format of every tool: 9 significant digits, enough to read the
// exact single value back.
std::string formatValue(double value);

}  // namespace boomerang
