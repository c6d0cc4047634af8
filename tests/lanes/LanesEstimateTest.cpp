// The lanes' own sine, cosine and arctangent estimates against Single's
// results, over every float of wide ranges: wherever the lanes call their
// estimate clear, its rounding is Single's result (Single's own estimate
// rounded or, where that is unclear, the reference's), evaluated with the
// multiply-adds fused as with AVX2 and unfused as with SSE4.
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

struct UnfusedOps {
  static double constant(double c) { return c; }
  static double add(double a, double b) { return a + b; }
  static double sub(double a, double b) { return a - b; }
  static double mul(double a, double b) { return a * b; }
  static double div(double a, double b) { return a / b; }
  static double mulAdd(double a, double b, double c) { return a * b + c; }  // rounded twice: no contraction
};

struct FusedOps : UnfusedOps {
  static double mulAdd(double a, double b, double c) { return std::fma(a, b, c); }
};

struct Tally {
  std::uint64_t clear = 0;      // estimates the lanes round themselves
  std::uint64_t unclear = 0;    // estimates they leave to the scalar step
  std::uint64_t wrong = 0;      // clear ones rounding otherwise than Single
  std::uint64_t farthest = 0;   // the most units in the last place from Single's estimate

  void add(const Tally& t) {
    clear += t.clear;
    unclear += t.unclear;
    wrong += t.wrong;
    farthest = std::max(farthest, t.farthest);
  }
};

// One lane estimate (not negative), its sign, Single's own estimate and
// Single's result.
void tally(Tally& t, double lane, bool negative, double single, Single result) {
  const auto units = static_cast<std::uint64_t>(
      std::abs(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(lane) - std::bit_cast<std::uint64_t>(single))));
  t.farthest = std::max(t.farthest, units);
  if (!laneRoundsClear(lane)) {
    ++t.unclear;
    return;
  }
  ++t.clear;
  const double rounded = detail::hostRound(lane);
  if ((negative ? -rounded : rounded) != result.toDouble()) ++t.wrong;
}

// Every `stride`-th float of [low, high) through `each`, on a few threads.
Tally overFloats(float low, float high, const std::function<void(Tally&, float)>& each,
                 std::uint32_t stride = BOOMERANG_ESTIMATE_STRIDE) {
  const auto first = std::bit_cast<std::uint32_t>(low);
  const auto last = std::bit_cast<std::uint32_t>(high);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, 6U);
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      for (std::uint32_t bits = first + w * stride; bits < last; bits += threads * stride) {
        each(tallies[w], std::bit_cast<float>(bits));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Tally all;
  for (const Tally& t : tallies) all.add(t);
  return all;
}

// None of the clear ones is wrong; the lanes' estimate stays well inside
// their margin of Single's; and, above the smallest estimates, few are left
// to the scalar step.
void expectLanesRoundAlike(const char* what, const Tally& t, bool smallest = false) {
  SCOPED_TRACE(what);
  EXPECT_GT(t.clear, 100'000U / BOOMERANG_ESTIMATE_STRIDE);
  EXPECT_EQ(t.wrong, 0U);
  EXPECT_LT(t.farthest, kLaneMidpointSlack / 8);
  if (!smallest) {
    EXPECT_LT(t.unclear, t.clear / 1000);
  }
  std::printf("%s: %llu clear, %llu left to the scalar step, the farthest %llu units from Single's estimate, the "
              "lanes' margin %llu\n",
              what, static_cast<unsigned long long>(t.clear), static_cast<unsigned long long>(t.unclear),
              static_cast<unsigned long long>(t.farthest), static_cast<unsigned long long>(kLaneMidpointSlack));
}

// The fold of Single.h's sinEstimateOfQuarters: the quarter's place q.
float foldedQuarter(float allQuarters, bool& negative) {
  const float quarters = allQuarters < 0x1p25F ? allQuarters : 0x1p25F;
  const float wholeQuarters = std::trunc(quarters);
  const auto whole = static_cast<std::int32_t>(wholeQuarters);
  const float part = quarters - wholeQuarters;
  negative = negative != ((whole & 2) != 0);
  return (whole & 1) != 0 ? 1.0F - part : part;
}

// Ranges of floats, each every `stride`-th float: sparsely where the
// smallest estimates are.
struct FloatRange {
  float low, high;
  std::uint32_t stride;
};

template <class Ops>
void sinesAndCosines(const char* sine, const char* cosine) {
  // Angles from 2^-20 to 2^7 radians (20 turns), both signs being the same
  // estimate, the smallest angles and the largest.
  constexpr std::uint32_t kEvery = BOOMERANG_ESTIMATE_STRIDE;
  for (const auto& [low, high, stride] :
       {FloatRange{0x1p-20F, 0x1p7F, kEvery}, FloatRange{0x1p-126F, 0x1p-20F, 97 * kEvery},
        FloatRange{0x1p23F, 0x1p26F, kEvery}}) {
    const Tally sines = overFloats(low, high, [](Tally& t, float angle) {
      const Single a(angle);
      bool negative = false;
      const float q = foldedQuarter(detail::quartersOfMagnitude(a), negative);
      bool singleNegative = false;
      const double single = detail::sinEstimateOfQuarters(detail::quartersOfMagnitude(a), singleNegative);
      tally(t, laneQuarterSine<Ops>(static_cast<double>(q)), negative, single, boomerang::sin(a));
    }, stride);
    expectLanesRoundAlike(sine, sines, low < 0x1p-120F);
    const Tally cosines = overFloats(low, high, [](Tally& t, float angle) {
      const Single a(angle);
      const float quarters = detail::cosineQuarters(detail::quartersOfMagnitude(a));
      bool negative = quarters < 0.0F;
      const float q = foldedQuarter(std::fabs(quarters), negative);
      bool singleNegative = false;
      const double single = detail::sinEstimateOfQuarters(std::fabs(quarters), singleNegative);
      tally(t, laneQuarterSine<Ops>(static_cast<double>(q)), negative, single, boomerang::cos(a));
    }, stride);
    expectLanesRoundAlike(cosine, cosines);
  }
}

TEST(LanesEstimateTest, SinesAndCosinesTheLanesRoundAreSingles) {
  sinesAndCosines<FusedOps>("sine, fused", "cosine, fused");
  sinesAndCosines<UnfusedOps>("sine, unfused", "cosine, unfused");
}

// The lanes' arctangent of x from the arithmetic's table, as Lanes.cpp
// picks the centre.
template <class Ops>
double laneArctangentOf(float x) {
  const std::uint64_t top = std::bit_cast<std::uint64_t>(static_cast<double>(x)) >> 49;
  constexpr std::uint64_t kFirst = static_cast<std::uint64_t>(1023 + detail::kAtanLowExponent) << 3;
  const detail::AtanCentre& c = detail::kAtanTable[top < kFirst ? 0 : top - kFirst + 1];
  return laneArctangent<Ops>(static_cast<double>(x), c.centre, c.atanOfCentre);
}

// From 2^-20 to 2^31, where the lanes' table ends, and sparsely below.
template <class Ops>
void arctangents(const char* what) {
  const auto each = [](Tally& t, float x) {
    tally(t, laneArctangentOf<Ops>(x), false, detail::atanEstimate(static_cast<double>(x)), boomerang::atan(Single(x)));
  };
  expectLanesRoundAlike(what, overFloats(0x1p-20F, 0x1p31F, each));
  expectLanesRoundAlike(what, overFloats(0x1p-126F, 0x1p-20F, each, 97 * BOOMERANG_ESTIMATE_STRIDE), true);
}

TEST(LanesEstimateTest, ArctangentsTheLanesRoundAreSingles) {
  arctangents<FusedOps>("arctangent, fused");
  arctangents<UnfusedOps>("arctangent, unfused");
}

// The estimates of 0 are exactly 0, which the lanes round themselves, and
// the smallest ones are left to the scalar step.
TEST(LanesEstimateTest, ZeroIsClearAndTheSmallestAreNot) {
  EXPECT_EQ(laneQuarterSine<FusedOps>(0.0), 0.0);
  EXPECT_EQ(laneArctangentOf<FusedOps>(0.0F), 0.0);
  EXPECT_TRUE(laneRoundsClear(0.0));
  for (const double tiny : {0x1p-149, 0x1p-126, 0x1.8p-123, 0x1p-122, std::nextafter(0x1p-122, 1.0)}) {
    EXPECT_FALSE(laneRoundsClear(tiny)) << tiny;
  }
  EXPECT_TRUE(laneRoundsClear(0x1.1p-122));
}

}  // namespace
}  // namespace boomerang::lanes
