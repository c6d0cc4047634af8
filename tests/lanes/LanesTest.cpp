// The lanes kernel against the scalar step: every state of every throw, bit
// for bit, and the same fault at the same step, and the summaries gathered in
// the lanes against the summarizer's, for each instruction set this machine has.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"
#include "lanes/LaneDispatch.h"
#include "lanes/Lanes.h"
#include "lanes/LaneTesting.h"

namespace boomerang::lanes {
namespace {

constexpr int kStepLimit = 10000;

#ifndef BOOMERANG_SWEEP_THROWS
#define BOOMERANG_SWEEP_THROWS 1000000
#endif

// The scalar flight loop: while above the ground, up to the step limit.
Flight scalarFlight(const LaneThrow& t, int stepLimit) {
  Flight flight;
  FlightState state = makeLaunchState(t.parameters, t.plotMode);
  flight.states.push_back(state);
  for (int step = 0; state.z > Single(0) && step < stepLimit; ++step) {
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      flight.fault = fault;
      break;
    }
    flight.states.push_back(state);
  }
  flight.stopped = state;
  flight.ended = true;
  return flight;
}

bool sameBits(const FlightState& a, const FlightState& b) {
  bool same = true;
  forEachField(
      [&same](auto, Single fa, Single fb) {
        const double x = fa.toDouble();
        const double y = fb.toDouble();
        same = same && std::memcmp(&x, &y, sizeof x) == 0;
      },
      a, b);
  return same;
}

std::string describe(const LaneThrow& t) {
  return "velocity " + std::to_string(t.parameters.velocity.toDouble()) + " aim " +
         std::to_string(t.parameters.aim.toDouble()) + " tilt " + std::to_string(t.parameters.tilt.toDouble()) +
         " lay-down " + std::to_string(t.parameters.layDown.toDouble()) +
         (t.plotMode == PlotMode::FourView ? " four-view" : "");
}

// The first difference between the two flights, or "" when they agree.
std::string difference(const Flight& lanes, const Flight& scalar) {
  if (!lanes.ended) return "never ended";
  const std::size_t common = std::min(lanes.states.size(), scalar.states.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!sameBits(lanes.states[i], scalar.states[i])) return "state " + std::to_string(i) + " differs";
  }
  if (lanes.states.size() != scalar.states.size()) {
    return std::to_string(lanes.states.size()) + " states, not " + std::to_string(scalar.states.size());
  }
  if (!sameBits(lanes.stopped, scalar.stopped)) return "the stopped state differs";
  if (lanes.fault.has_value() != scalar.fault.has_value()) return "fault differs";
  if (lanes.fault && (lanes.fault->kind != scalar.fault->kind || lanes.fault->site != scalar.fault->site)) {
    return "fault kind or site differs";
  }
  return "";
}

// The scalar flight's summary, gathered state by state.
ThrowSummary summaryOf(const Flight& flight) {
  ThrowSummarizer summarizer(flight.states.front());
  for (std::size_t i = 1; i < flight.states.size(); ++i) summarizer.add(flight.states[i]);
  return summarizer.finish(flight.fault ? std::optional(flight.fault->kind) : std::nullopt);
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first field in which the summaries differ, or "" when they agree to the bit.
std::string difference(const ThrowSummary& lanes, const ThrowSummary& scalar) {
  if (lanes.outcome != scalar.outcome || lanes.fault != scalar.fault) return "summary: outcome or fault";
  if (lanes.steps != scalar.steps || lanes.flips != scalar.flips) return "summary: steps or flips";
  if (!sameBits(lanes.maxHeight, scalar.maxHeight) || !sameBits(lanes.maxHeightTime, scalar.maxHeightTime) ||
      !sameBits(lanes.flightTime, scalar.flightTime)) {
    return "summary: height or time";
  }
  if (lanes.landing.has_value() != scalar.landing.has_value()) return "summary: landing";
  if (lanes.landing && (!sameBits(lanes.landing->x, scalar.landing->x) || !sameBits(lanes.landing->y, scalar.landing->y) ||
                        !sameBits(lanes.landing->time, scalar.landing->time) ||
                        !sameBits(lanes.landing->distance, scalar.landing->distance))) {
    return "summary: landing";
  }
  if (lanes.closestReturn.has_value() != scalar.closestReturn.has_value()) return "summary: closest return";
  if (lanes.closestReturn && (!sameBits(lanes.closestReturn->distance, scalar.closestReturn->distance) ||
                              !sameBits(lanes.closestReturn->time, scalar.closestReturn->time))) {
    return "summary: closest return";
  }
  return "";
}

LaneThrow throwOf(double velocity, double aim, double tilt, double layDown, PlotMode mode = PlotMode::Perspective) {
  LaneThrow t;
  t.parameters.velocity = Single::fromDouble(velocity);
  t.parameters.aim = Single::fromDouble(aim);
  t.parameters.tilt = Single::fromDouble(tilt);
  t.parameters.layDown = Single::fromDouble(layDown);
  t.plotMode = mode;
  return t;
}

// Seeded throws over the launch ranges: mostly anywhere in them, and often
// 0, the top of a range, a whole number or a tiny value down to 2^-140.
std::vector<LaneThrow> randomThrows(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double highest[4] = {50, 45, 45, 50};
  std::vector<LaneThrow> throws;
  throws.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    double v[4];
    for (int k = 0; k < 4; ++k) {
      const int kind = static_cast<int>(random() % 16);
      const double u = unit(random);
      if (kind == 0) v[k] = 0;
      else if (kind == 1) v[k] = highest[k];
      else if (kind == 2) v[k] = std::ldexp(u, -static_cast<int>(random() % 140));
      else if (kind < 6) v[k] = std::min(highest[k], std::floor(u * (highest[k] + 1)));
      else v[k] = u * highest[k];
    }
    throws.push_back(throwOf(v[0], v[1], v[2], v[3], i % 2 == 0 ? PlotMode::Perspective : PlotMode::FourView));
  }
  return throws;
}

struct SweepResult {
  std::size_t throws = 0;
  std::size_t mismatches = 0;
  std::string firstMismatch;
  LaneCounts counts;
};

// Flies the throws in batches on several threads, through the lanes and
// through the scalar step, and compares them.
SweepResult sweep(const std::vector<LaneThrow>& throws, int stepLimit) {
  constexpr std::size_t kBatch = 2048;
  const std::size_t batches = (throws.size() + kBatch - 1) / kBatch;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1U, 6U);
  std::vector<SweepResult> parts(threads);
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      SweepResult& part = parts[w];
      for (std::size_t b = w; b < batches; b += threads) {
        const std::size_t first = b * kBatch;
        const std::size_t count = std::min(kBatch, throws.size() - first);
        const std::span<const LaneThrow> batch(throws.data() + first, count);
        RecordingSink sink(count);
        part.counts += flyThrows(batch, stepLimit, sink);
        const std::vector<ThrowSummary> summaries = summarizeThrows(batch, stepLimit);
        for (std::size_t i = 0; i < count; ++i) {
          const Flight scalar = scalarFlight(batch[i], stepLimit);
          std::string why = difference(sink.flights[i], scalar);
          if (why.empty()) why = difference(summaries[i], summaryOf(scalar));
          if (why.empty()) continue;
          if (part.mismatches++ == 0) part.firstMismatch = describe(batch[i]) + ": " + why;
        }
        part.throws += count;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  SweepResult all;
  for (const SweepResult& part : parts) {
    all.throws += part.throws;
    all.mismatches += part.mismatches;
    if (all.firstMismatch.empty()) all.firstMismatch = part.firstMismatch;
    all.counts += part.counts;
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Lanes, EachTarget, ::testing::ValuesIn(kTargets), targetName);

// The lanes read the processor's report themselves; the SIMD library's own
// runtime, which the tests alone link, reads it too: both choose the same
// instruction sets on this machine, and the widest of them first.
TEST(LaneDispatchTest, ChoosesTheInstructionSetsTheSimdLibraryFinds) {
  EXPECT_EQ(supportedLaneTargets(), hwy::SupportedTargets() & HWY_TARGETS);
  ASSERT_FALSE(kTargets.empty());
  EXPECT_TRUE(std::is_sorted(kTargets.begin(), kTargets.end()));
  EXPECT_EQ(kTargets.front(), chosenLaneTarget());
}

TEST_P(EachTarget, FliesTheChosenWidth) {
  EXPECT_EQ(currentLaneTarget(), GetParam());
  EXPECT_GE(laneWidth(), 1U);
  EXPECT_LE(laneWidth(), 64U);
}

// Throws that reach every branch: the defaults, documented flights, flips,
// faults at launch and later, launch values at 0, at the tops of the ranges
// and tiny, in both plot modes.
TEST_P(EachTarget, EdgeThrowsMatchTheScalarStep) {
  std::vector<LaneThrow> throws = {
      throwOf(32, 15, 10, 7),       throwOf(35, 15, 10, 10),    throwOf(0, 15, 10, 7),
      throwOf(0, 0, 0, 0),          throwOf(50, 45, 45, 50),    throwOf(50, 0, 45, 0),
      throwOf(1e-30, 15, 10, 7),    throwOf(32, 1e-30, 1e-30, 1e-30), throwOf(32, 45, 45, 7),
      throwOf(50, 45, 0, 50),       throwOf(20, 40, 40, 50),    throwOf(1, 1, 1, 1),
      throwOf(32, 0, 0, 0),         throwOf(45, 30, 45, 5),     throwOf(0x1p-126, 0x1p-127, 0x1p-128, 0x1p-100),
      // A speed that is a single value but not a float: below the float's
      // normal range with 24 significant bits.
      throwOf(0x1.000002p-127, 15, 10, 7),
  };
  const std::size_t perspective = throws.size();
  for (std::size_t i = 0; i < perspective; ++i) {
    throws.push_back(throws[i]);
    throws.back().plotMode = PlotMode::FourView;
  }
  RecordingSink sink(throws.size());
  flyThrows(throws, kStepLimit, sink);
  EXPECT_EQ(sink.afterEnd, 0);
  const std::vector<ThrowSummary> summaries = summarizeThrows(throws, kStepLimit);
  bool someFault = false;
  bool someFlip = false;
  for (std::size_t i = 0; i < throws.size(); ++i) {
    const Flight scalar = scalarFlight(throws[i], kStepLimit);
    EXPECT_EQ(difference(sink.flights[i], scalar), "") << describe(throws[i]);
    EXPECT_EQ(difference(summaries[i], summaryOf(scalar)), "") << describe(throws[i]);
    someFault = someFault || scalar.fault.has_value();
    for (std::size_t s = 1; s < scalar.states.size(); ++s) {
      someFlip = someFlip || !(scalar.states[s].orientation == scalar.states[s - 1].orientation);
    }
  }
  EXPECT_TRUE(someFault);
  EXPECT_TRUE(someFlip);
}

// The step limit ends throws still in the air, in lanes as in the scalar
// loop; no throws and fewer throws than lanes are flown too.
TEST_P(EachTarget, StepLimitsAndShortBatches) {
  const std::vector<LaneThrow> throws = randomThrows(13, 7);
  for (const int limit : {0, 1, 5, 40}) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, throws.size()}) {
      RecordingSink sink(count);
      flyThrows(std::span(throws.data(), count), limit, sink);
      EXPECT_EQ(sink.afterEnd, 0);
      const std::vector<ThrowSummary> summaries = summarizeThrows(std::span(throws.data(), count), limit);
      ASSERT_EQ(summaries.size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        const Flight scalar = scalarFlight(throws[i], limit);
        EXPECT_EQ(difference(sink.flights[i], scalar), "") << describe(throws[i]) << " limit " << limit;
        EXPECT_EQ(difference(summaries[i], summaryOf(scalar)), "") << describe(throws[i]) << " limit " << limit;
      }
    }
  }
}

TEST_P(EachTarget, SeededSweepMatchesTheScalarStep) {
  // The widest instruction set flies the whole sweep, the narrower ones a tenth.
  const bool widest = GetParam() == kTargets.front();
  const std::size_t count = widest ? BOOMERANG_SWEEP_THROWS : BOOMERANG_SWEEP_THROWS / 10;
  const SweepResult result = sweep(randomThrows(count, 20261225), kStepLimit);
  EXPECT_EQ(result.throws, count);
  EXPECT_EQ(result.mismatches, 0U) << "first: " << result.firstMismatch;
  // The scalar step is the exception, not the rule.
  EXPECT_GT(result.counts.laneSteps, 40 * count);
  EXPECT_LT(result.counts.scalarSteps, result.counts.laneSteps / 20);
  std::printf("%zu throws, %llu lane steps, %.2f%% of them redone by the scalar step\n", result.throws,
              static_cast<unsigned long long>(result.counts.laneSteps),
              100.0 * static_cast<double>(result.counts.scalarSteps) / static_cast<double>(result.counts.laneSteps));
}

}  // namespace
}  // namespace boomerang::lanes
