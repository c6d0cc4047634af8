// The throws whose every state is pinned to the bit: the named ones, chosen
// to reach every branch of the flight step and every way it can stop, and a
// seeded set of random ones. Each is flown as boomerang-trace flies it and
// written as the very CSV text the tool prints, so that a batched or
// otherwise faster flight can be held against the same files: fly its states,
// write them with traceCsv (formats) and compare with GoldenFiles.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/SummaryFormat.h"
#include "formats/TraceCsv.h"
#include "console/FaultKind.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "flight/LaunchValues.h"
#include "flight/ThrowSummary.h"
#include "support/Throws.h"

namespace boomerang::golden {

struct GoldenThrow {
  std::string name;  // the golden file's name without ".csv"; empty for a random throw
  FlightParameters parameters;
  PlotMode plotMode = PlotMode::Perspective;
};

using testing::throwOf;

// The view angle never reaches the flight, so every throw keeps its default.
inline std::vector<GoldenThrow> namedThrows() {
  using enum PlotMode;
  return {
      // The defaults in both plots: 74 steps, no flip.
      {"default", throwOf(32, 15, 10, 7), Perspective},
      {"default-four-view", throwOf(32, 15, 10, 7), FourView},
      // Level throw: never rises, lands after 10 steps.
      {"level", throwOf(32, 0, 0, 7), Perspective},
      // One flip from +1 to -1 in step 17.
      {"lay-down-50", throwOf(32, 15, 10, 50), Perspective},
      // Flips in steps 1, 17 and 64: both directions, one in the first step.
      {"steep-lay-down-50", throwOf(32, 45, 45, 50), Perspective},
      {"steep-lay-down-50-four-view", throwOf(32, 45, 45, 50), FourView},
      // Five flips each, three of them from +1 with the offsets no longer 0.
      {"five-flips", throwOf(50, 18, 12, 50), Perspective},
      {"five-flips-four-view", throwOf(47, 6, 21, 50), FourView},
      // 241 steps, two loops.
      {"long", throwOf(35, 15, 10, 10), Perspective},
      // Ends of the ranges.
      {"all-top", throwOf(50, 45, 45, 50), Perspective},
      {"all-top-four-view", throwOf(50, 45, 45, 50), FourView},
      {"fastest-level", throwOf(50, 0, 0, 0), Perspective},
      {"fastest-no-lay-down", throwOf(50, 45, 45, 0), Perspective},
      {"lay-down-0", throwOf(32, 15, 10, 0), Perspective},
      {"aim-0", throwOf(32, 0, 10, 7), Perspective},
      {"tilt-0", throwOf(32, 15, 0, 7), Perspective},
      // Tiny values: angles of about 1.7e-32 rad, and an aim whose radians
      // fall below the smallest magnitude and become 0.
      {"tiny-angles", throwOf(32, 1e-30F, 1e-30F, 1e-30F), Perspective},
      {"aim-below-smallest", throwOf(32, 1e-38F, 10, 7), Perspective},
      {"tiny-velocity", throwOf(1e-30F, 15, 10, 7), Perspective},
      {"slow", throwOf(1, 15, 10, 7), Perspective},
      // The ways a throw stops. A velocity of 0 divides 0 by 0 in its first
      // step; a very slow throw at aim 0 flips at once and divides by sin 0.
      {"velocity-0", throwOf(0, 15, 10, 7), Perspective},
      {"velocity-0-all-0", throwOf(0, 0, 0, 0), Perspective},
      {"slow-aim-0-flip", throwOf(0.3F, 0, 45, 7), Perspective},
      {"slow-aim-0-flip-tilt-10", throwOf(0.1F, 0, 10, 30), Perspective},
      // Planes of travel that come to the vertical to the last bit: the
      // arcsine of the inclination (square root exactly 1), of the two
      // auxiliary angles, and of tan A * tan T meets a zero divisor; the
      // last also a square root of a negative number; the slope's tangent
      // meets a zero cosine; and a flip late in a flight leaves sin A at 0.
      {"vertical-inclination", throwOf(31, 28, 45, 46), Perspective},
      {"vertical-aim-auxiliary", throwOf(34, 13, 3, 47), Perspective},
      {"vertical-tilt-auxiliary", throwOf(46, 9, 45, 37), Perspective},
      {"vertical-heading", throwOf(26, 43, 42, 46), Perspective},
      {"vertical-heading-negative-root", throwOf(43, 1, 13, 48), Perspective},
      {"vertical-slope-tangent", throwOf(31, 10, 36, 47), Perspective},
      {"vertical-slope-sine-0", throwOf(30, 16, 35, 14), Perspective},
      {"late-flip-sine-0", throwOf(31, 43, 18, 40), Perspective},
  };
}

inline constexpr std::uint32_t kRandomSeed = 20260101;
inline constexpr int kRandomThrowCount = 300;

// Launch values spread over the whole accepted ranges, in either plot, from a
// generator whose sequence the language fixes (unlike its distributions).
inline std::vector<GoldenThrow> randomThrows() {
  std::mt19937 generator(kRandomSeed);
  const auto within = [&generator](double top) {
    return Single::fromDouble(top * (static_cast<double>(generator()) / 4294967296.0));
  };
  std::vector<GoldenThrow> throws;
  for (int i = 0; i < kRandomThrowCount; ++i) {
    GoldenThrow t;
    t.parameters.velocity = within(50);
    t.parameters.aim = within(45);
    t.parameters.tilt = within(45);
    t.parameters.layDown = within(50);
    t.plotMode = (generator() & 1U) != 0 ? PlotMode::FourView : PlotMode::Perspective;
    throws.push_back(t);
  }
  return throws;
}

// The trace tool's limit, the core's: a throw still in the air after it is
// unfinished.
using boomerang::kStepLimit;

struct FlownThrow {
  std::vector<FlightState> states;  // the launch state first
  std::optional<Fault> fault;       // the step that faulted is not in states
  FlightState stopped;              // the state as the faulting step left it
};

// Steps as the flight run does, while the height is above 0.
inline FlownThrow fly(const GoldenThrow& t) {
  FlownThrow flown;
  flown.states.push_back(makeLaunchState(t.parameters, t.plotMode));
  while (flown.states.back().z > Single(0) && flown.states.size() <= kStepLimit) {
    FlightState state = flown.states.back();
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      flown.fault = fault;
      flown.stopped = state;
      break;
    }
    flown.states.push_back(state);
  }
  return flown;
}

// What boomerang-trace prints on stdout for the throw.
inline std::string csvOf(const FlownThrow& flown) { return traceCsv(flown.states); }

// How the throw ended, on one line: the steps, and for a fault its kind, the
// operation that raised it and the stopped state (which fields the faulting
// step had already set tells in which statement it stopped).
inline std::string outcomeOf(const FlownThrow& flown) {
  const int steps = static_cast<int>(flown.states.size()) - 1;
  std::string line = std::to_string(steps) + " steps, ";
  if (!flown.fault) return line + (flown.states.back().z > Single(0) ? "unfinished" : "landed");
  char site[16];
  std::snprintf(site, sizeof site, "%08X", static_cast<unsigned>(flown.fault->site));
  std::string row = traceCsv({flown.stopped});
  row = row.substr(row.find('\n') + 1);
  row.pop_back();
  row = row.substr(row.find(',') + 1);
  return line + "stopped in step " + std::to_string(steps + 1) + " by " +
         std::string(faultMessage(flown.fault->kind)) + " at " + site + ", leaving " + row;
}

// The launch values and plot as one line of text, each value exact.
inline std::string launchText(const GoldenThrow& t) {
  const LaunchTexts v = launchTexts(t.parameters);
  return v[0] + " " + v[1] + " " + v[2] + " " + v[3] +
         (t.plotMode == PlotMode::FourView ? " four-view" : " perspective");
}

// The arguments that make boomerang-trace fly the throw.
inline std::vector<std::string> traceArguments(const GoldenThrow& t) {
  const LaunchTexts v = launchTexts(t.parameters);
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i < kThrowValues.size(); ++i) {
    arguments.emplace_back(kThrowValues[i].option);
    arguments.push_back(v[i]);
  }
  if (t.plotMode == PlotMode::FourView) arguments.emplace_back("--four-view");
  return arguments;
}

// FNV-1a over the text, 64 bits, as 16 hex digits.
inline std::string hashOf(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  char digits[24];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

// One line of the random throws' file: launch values, outcome, and the hash of
// the whole CSV text.
inline std::string randomLine(const GoldenThrow& t, const FlownThrow& flown) {
  return launchText(t) + ": " + outcomeOf(flown) + ", csv " + hashOf(csvOf(flown));
}

}  // namespace boomerang::golden
