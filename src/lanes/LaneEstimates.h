// How near a rounding midpoint the lanes let a sine, cosine or arctangent
// estimate come. The estimates are the arithmetic's own (Single.h), to the
// bit; where one is clear, the lanes round it, and where the arithmetic's
// own test calls it unclear, Single gives the reference's rounding instead.
// The lanes are right wherever the estimate and the reference's double lie
// on the same side of every midpoint, which their bound below ensures with a
// much narrower margin than the arithmetic allows itself:
//
// The sine. Both evaluate sin(pi/2 q) for the same float q in [0, 1] (the
// folds are exact and the quarter turns rounded alike, see Single.h). The
// estimate's polynomial is within 2^-43.5 of it in exact arithmetic, and its
// evaluation in double adds under 2^-50 (seven rounded products and sums of
// terms below the result, the least of the chain); the test of the
// polynomial measures 2^-42 in all. The reference's double: the argument
// q * 2 pi carries two roundings (2^-52), which move the sine by x cot(x)
// as much, at most the same; its Taylor series to a^25 leaves under 2^-74,
// and the twelve rounded terms, each below the last, under 2^-48. In all
// under 2^-41.5 of the estimate.
//
// The arctangent. The estimate is atan(c) from the reference itself plus
// the series in u, |u| <= 1/32, whose remainder is below 2^-55 / 11 and whose
// evaluation and u's rounding add a few units of 2^-53 of the result; the
// reference's own error is a few units of 2^-53 too (its series on at most
// tan(pi / 12) leaves under 2^-60, its reduction rounds three times). In all
// under 2^-45 of the estimate.
//
// An estimate e in [2^k, 2^(k+1)) is then within 2^-41.5 * 2^(k+1), under
// 2^11.5 units of its last place 2^(k-52), of the reference, and the lanes
// call it clear when no midpoint lies within kLaneMidpointSlack = 2^13 units
// of it: a margin of more than 2^1.5 over the bound. LanesEstimateTest
// checks the decision against the reference over every float of wide ranges.
#pragma once

#include <bit>
#include <cstdint>

#include "console/Single.h"

namespace boomerang::lanes {

inline constexpr std::uint64_t kLaneMidpointSlack = 0x2000;
static_assert(kLaneMidpointSlack < boomerang::detail::kMidpointSlack);

// detail::midpointPosition with the lanes' slack: clear above twice the slack.
inline std::uint64_t laneMidpointPosition(double estimate) {
  return (std::bit_cast<std::uint64_t>(estimate) + (kLaneMidpointSlack - boomerang::detail::kMidpoint)) & 0x1fff'ffff;
}

// Whether the lanes round the estimate (not negative) themselves: clear of
// every midpoint, and 0 (which is exact: see Lanes.cpp) or at least
// 2^-122 (1 + 2^-20), so that its rounding lies in the host float's normal
// range and its argument was rounded as Single rounds it.
inline bool laneRoundsClear(double estimate) {
  const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(estimate) >> 32);
  constexpr auto kSmallestHigh = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(boomerang::detail::kSmallestClearEstimate) >> 32);
  return laneMidpointPosition(estimate) > 2 * kLaneMidpointSlack && (estimate == 0.0 || high > kSmallestHigh);
}

// The lanes' own estimates, for host doubles (the tests' fused and unfused
// forms); the lanes compile the same file for each instruction set.
#include "lanes/LaneEstimatesBody.h"  // IWYU pragma: keep

}  // namespace boomerang::lanes
