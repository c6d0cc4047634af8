// The lanes' midpoint margin against the reference: over every float of wide
// ranges, each sine, cosine and arctangent estimate the lanes would round
// themselves rounds as the reference does. Only estimates the arithmetic's
// own wider margin leaves to the reference can differ, so those are the ones
// compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "console/Single.h"
#include "lanes/LaneEstimates.h"

namespace boomerang::lanes {
namespace {

#ifndef BOOMERANG_ESTIMATE_STRIDE
#define BOOMERANG_ESTIMATE_STRIDE 1
#endif

struct Tally {
  std::uint64_t compared = 0;    // estimates left to the reference by the arithmetic
  std::uint64_t otherWay = 0;    // of them, rounding otherwise than the reference
  std::uint64_t laneWrong = 0;   // of those, ones the lanes would round themselves
  std::uint64_t farthestWrong = 0;  // of otherWay, the most units from the midpoint

  void add(const Tally& t) {
    compared += t.compared;
    otherWay += t.otherWay;
    laneWrong += t.laneWrong;
    farthestWrong = std::max(farthestWrong, t.farthestWrong);
  }
};

// An estimate (its magnitude) for one float, and whether its rounding is
// negated; the reference's result for the float is tally's to take.
struct Estimated {
  double estimate;
  bool negative;
};

void tally(Tally& t, const Estimated& e, const std::function<Single()>& reference) {
  if (detail::roundsClear(e.estimate) || !(e.estimate > detail::kSmallestClearEstimate)) return;
  ++t.compared;
  const double rounded = detail::hostRound(e.estimate);
  const Single expected = reference();
  if ((e.negative ? -rounded : rounded) == expected.toDouble()) return;
  ++t.otherWay;
  const auto low = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(e.estimate) & 0x1fff'ffff);
  const auto units = static_cast<std::uint64_t>(std::abs(low - static_cast<std::int64_t>(detail::kMidpoint)));
  t.farthestWrong = std::max(t.farthestWrong, units);
  if (laneRoundsClear(e.estimate)) ++t.laneWrong;
}

// Every `stride`-th float of [low, high) through `each`, on a few threads.
Tally overFloats(float low, float high, const std::function<void(Tally&, float)>& each) {
  const auto first = std::bit_cast<std::uint32_t>(low);
  const auto last = std::bit_cast<std::uint32_t>(high);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 6U);
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      for (std::uint32_t bits = first + w * BOOMERANG_ESTIMATE_STRIDE; bits < last;
           bits += threads * BOOMERANG_ESTIMATE_STRIDE) {
        each(tallies[w], std::bit_cast<float>(bits));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Tally all;
  for (const Tally& t : tallies) all.add(t);
  return all;
}

// The arithmetic's margin leaves about one estimate in 2^11 to the
// reference; where `roundsOtherWay`, some of those do round the other way,
// so the comparison bites. None of them is one the lanes would round: each
// lies well inside the lanes' margin.
void expectLanesRoundAlike(const char* what, const Tally& t, bool roundsOtherWay) {
  SCOPED_TRACE(what);
  EXPECT_GT(t.compared, 1000U / BOOMERANG_ESTIMATE_STRIDE);
  if (roundsOtherWay && BOOMERANG_ESTIMATE_STRIDE == 1) {
    EXPECT_GT(t.otherWay, 0U);
  }
  EXPECT_EQ(t.laneWrong, 0U);
  EXPECT_LT(t.farthestWrong, kLaneMidpointSlack / 4);
  std::printf("%s: %llu left to the reference, %llu of them rounding the other way, the farthest of those %llu "
              "units from the midpoint, the lanes' margin %llu\n",
              what, static_cast<unsigned long long>(t.compared), static_cast<unsigned long long>(t.otherWay),
              static_cast<unsigned long long>(t.farthestWrong), static_cast<unsigned long long>(kLaneMidpointSlack));
}

// Angles from 2^-20 to 2^7 radians (20 turns), both signs being the same
// estimate.
TEST(LanesEstimateTest, SinesAndCosinesTheLanesRoundAreTheReferences) {
  const Tally sines = overFloats(0x1p-20F, 0x1p7F, [](Tally& t, float angle) {
    const Single a(angle);
    bool negative = false;
    const double estimate = detail::sinEstimateOfQuarters(detail::quartersOfMagnitude(a), negative);
    tally(t, {estimate, negative}, [&] { return exact::sin(a); });
  });
  expectLanesRoundAlike("sine", sines, true);
  const Tally cosines = overFloats(0x1p-20F, 0x1p7F, [](Tally& t, float angle) {
    const Single a(angle);
    const float quarters = detail::cosineQuarters(detail::quartersOfMagnitude(a));
    bool negative = quarters < 0.0F;
    const double estimate = detail::sinEstimateOfQuarters(std::fabs(quarters), negative);
    tally(t, {estimate, negative}, [&] { return exact::cos(a); });
  });
  expectLanesRoundAlike("cosine", cosines, true);
}

// From 2^-20 to 2^31, where the lanes' table ends.
TEST(LanesEstimateTest, ArctangentsTheLanesRoundAreTheReferences) {
  const Tally arctangents = overFloats(0x1p-20F, 0x1p31F, [](Tally& t, float x) {
    const Single a(x);
    tally(t, {detail::atanEstimate(static_cast<double>(x)), false}, [&] { return exact::atan(a); });
  });
  expectLanesRoundAlike("arctangent", arctangents, false);
}

}  // namespace
}  // namespace boomerang::lanes
