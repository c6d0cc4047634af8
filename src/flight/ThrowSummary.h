// The summary of one throw, the same for the program's readout and for every
// tool: how it ended, its steps and flips, the highest point, the closest
// return, the touch-down and the flight time. Gathered state by state, so a
// run that keeps no path can have it as well as one that keeps every state.
//
// The figures are measured on the path as it is drawn: straight segments
// from one state to the next, the last one cut where it reaches the ground.
//  - the touch-down point is where the last segment reaches z = 0, its time
//    interpolated on that segment; the landing distance is measured on the
//    ground from below the launch point to there;
//  - the closest return is the nearest the path comes to the launch point
//    (in space) after the point of the path farthest from it, the time
//    interpolated on the segment where it happens;
//  - the flight time is that of the last state, steps times kStepSeconds.
// Its rows and help text are the output formats' (formats/SummaryFormat.h).
#pragma once

#include <optional>
#include <vector>

#include "console/FaultKind.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/SummaryGeometry.h"

namespace boomerang {

// A throw still in the air after this many steps is left unfinished.
inline constexpr int kStepLimit = 10000;

struct ClosestReturn {
  double distance = 0;  // metres from the launch point
  double time = 0;      // seconds
};

using Position = summary::Point<double>;

using TouchDown = summary::TouchDownOf<double>;

struct ThrowSummary {
  // Abandoned: the program's run ended by a key while still in the air.
  enum class Outcome { Landed, Failed, Unfinished, Abandoned };
  Outcome outcome = Outcome::Unfinished;
  std::optional<FaultKind> fault;  // for Failed
  FaultSite faultSite = FaultSite::Convert;  // for Failed: the operation that raised the fault
  int steps = 0;                   // the states after the launch
  int flips = 0;                   // steps that flipped the orientation
  double maxHeight = 0;
  double maxHeightTime = 0;  // seconds; the first state at that height
  double flightTime = 0;     // seconds, of the last state
  std::optional<TouchDown> landing;  // for Landed
  // None when nothing of the path follows its farthest point.
  std::optional<ClosestReturn> closestReturn;
};

// Takes the states of one flight in order, the launch state first.
class ThrowSummarizer {
 public:
  explicit ThrowSummarizer(const FlightState& launch);
  void add(const FlightState& state);
  // The flight ended: landed, stopped by a fault, or at the step limit.
  ThrowSummary finish(std::optional<FaultKind> fault) const;
  // The flight was ended by a key while in the air.
  ThrowSummary abandon() const;

  int steps() const { return static_cast<int>(track_.steps); }

 private:
  summary::Track<double> track_;
  bool grounded_ = false;
  std::optional<TouchDown> touchDown_;
};

// The summary of a followed path: stopped by `fault`, landed at `touchDown`,
// or neither and unfinished.
ThrowSummary summaryOf(const summary::Track<double>& track, std::optional<FaultKind> fault,
                       const std::optional<TouchDown>& touchDown);

// Flies the throw as the flight run does, while the height is above 0, up to
// kStepLimit steps. `path`, when given, receives every state, the launch first.
ThrowSummary flyThrow(const FlightParameters& parameters, PlotMode plotMode,
                      std::vector<FlightState>* path = nullptr);

}  // namespace boomerang
