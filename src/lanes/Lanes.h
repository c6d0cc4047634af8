// The flight of many throws at once: the flight step's statements evaluated
// for several throws side by side in SIMD lanes, every lane computing the
// same bits as the scalar step would for its throw. A lane whose step leaves
// the lanes' fast range (a result the host float does not round alike, a
// zero divisor or cosine, the root of a value below 0, a sine, cosine or
// arctangent whose rounding is not clear, a flip of the plane of travel)
// has that step done again by the scalar step from the state before it, so
// that faults end its throw exactly as they end a scalar flight. A finished
// lane takes the next throw.
//
// The lane width is chosen for the CPU at run time (AVX-512, AVX2, SSE4,
// SSSE3, or a portable form); tests and measurements can force a narrower
// instruction set through LaneTargetChoice.h, which the tools do not link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/FaultKind.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"

namespace boomerang::lanes {

struct LaneThrow {
  FlightParameters parameters;
  PlotMode plotMode = PlotMode::Perspective;
};

// Receives the states of each throw in order, the launch state first, then
// the end of that throw. Calls for different throws interleave.
class FlightSink {
 public:
  virtual ~FlightSink() = default;
  virtual void state(std::size_t throwIndex, const FlightState& state) = 0;
  // `fault` when a step failed; `stopped` is then the state as the failing
  // step left it, with the fields it had set (not passed to state()), and
  // otherwise the last state.
  virtual void end(std::size_t throwIndex, const std::optional<Fault>& fault, const FlightState& stopped) = 0;
};

struct LaneCounts {
  std::uint64_t laneSteps = 0;   // steps flown in lanes, the redone ones included
  std::uint64_t scalarSteps = 0; // steps redone by the scalar step
  std::uint64_t tippedSteps = 0; // of them, steps whose plane of travel tips

  LaneCounts& operator+=(const LaneCounts& more) {
    laneSteps += more.laneSteps;
    scalarSteps += more.scalarSteps;
    tippedSteps += more.tippedSteps;
    return *this;
  }
};

// Flies every throw while its height is above 0, up to `stepLimit` steps,
// as the scalar flight loop does. Returns how the steps were flown.
LaneCounts flyThrows(std::span<const LaneThrow> throws, int stepLimit, FlightSink& sink);

// The summary of each throw, flown as flyThrows flies it, the same to the
// bit as a ThrowSummarizer given every state; no state is handed over, the
// summaries are gathered in the lanes. `counts`, when given, receives how
// the steps were flown.
std::vector<ThrowSummary> summarizeThrows(std::span<const LaneThrow> throws, int stepLimit,
                                          LaneCounts* counts = nullptr);

// The instruction sets this build and CPU can fly lanes with, widest first,
// and their names.
std::vector<std::int64_t> laneTargets();
std::string laneTargetName(std::int64_t target);
// The target flyThrows uses now, and how many throws it flies at once.
std::int64_t currentLaneTarget();
std::size_t laneWidth();
// Whether the current target flies throws faster than the scalar step: the
// vector forms do (see bench/); the portable form does not.
bool lanesOutrunScalar();

}  // namespace boomerang::lanes
