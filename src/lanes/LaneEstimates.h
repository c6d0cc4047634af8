// How near a rounding midpoint the lanes let their sine, cosine and
// arctangent estimates come. The lanes evaluate the arithmetic's polynomials
// (Single.h) in their own order, with multiply-adds (LaneEstimatesBody.h):
// fused with AVX2 and later, rounded twice with SSE4 and the portable forms,
// either one at each multiply-add. Single rounds its own estimate S where it
// calls S clear and the reference's double R where not. Let T be the true
// value and L the lanes' estimate, with |L - T| <= eL, |S - T| <= eS and
// |R - T| <= eR. Where no midpoint lies within eL + max(eS, eR) of L, none
// lies between L and S nor between L and R, so L rounds as Single's result
// does whichever of the two Single takes.
//
// The sine, T = sin(pi/2 q) for a float q in [0, 1]: the lanes' fold is
// Single's, and both are the reference's (the quarter turns rounded alike
// above 2^-124, see Single.h). The polynomial P is within 2^-43.5 T of T in
// exact arithmetic. The lanes' Horner evaluation in u = 2^-53: q^2 rounded
// once moves P by under 0.82 u (the sum of k |c_k| q^2k, k >= 1); each
// multiply-add p_k = p_(k+1) q^2 + c_k adds at most u |p_k| and, unfused,
// u |p_(k+1)| more (q^2 <= 1), with |p_0| in [1, pi/2], |p_1| < 0.65, |p_2| <
// 0.08 and the rest below 0.005: under 3.1 u of p_0 >= 1 in all, and the
// last product by q one u more. So eL < (2^-43.5 + 5 u) T < 2^-43.4 T. Single
// evaluates the same P in doubles, seven rounded products and sums of terms
// below the result: eS < 2^-43.4 T too. The reference's double: the argument
// q * 2 pi carries two roundings (2^-52), which move the sine by x cot(x)
// as much, at most the same; its Taylor series to a^25 leaves under 2^-74,
// and the twelve rounded terms, each below the last, under 2^-48: eR <
// 2^-47.5 T. In all eL + max(eS, eR) < 2^-42.4 T.
//
// The arctangent, T = atan(x) = atan(c) + atan(u) for the table's centre c
// and u = (x - c) / (1 + x c), |u| <= 1/32: x - c and x c are exact in
// double, so 1 + x c is rounded once fused or not and u twice, within 2u of
// itself; the series to u^9 leaves under |u|^11 / 11 < 2^-53.4 |u|, its
// evaluation and last rounding add about u |u|; atan(c), the reference's own
// double, is within a few u of itself. Where c = 0, u = x exactly and eL <
// 2^-51 T; elsewhere |u| < 0.09 T and atan(c) < 1.09 T, so eL < 6 u T <
// 2^-50 T. Single's estimate is the same sum evaluated in another order, and
// the reference's error is a few u too (its series on at most tan(pi / 12)
// leaves under 2^-60, its reduction rounds three times): eL + max(eS, eR) <
// 2^-48 T.
//
// An estimate L in [2^k, 2^(k+1)) is then within 2^-42.4 * 2^(k+1) (1 +
// 2^-43), under 2^10.7 units of its last place 2^(k-52), of S and of R, and
// the lanes call it clear when no midpoint lies within kLaneMidpointSlack =
// 2^13 units of it: a margin of more than 2^2 over the bound. An estimate
// of 0 (the sine of an angle whose quarter turns fold to 0, the arctangent
// of 0) is exactly T, Single's result too; the lanes leave the others below
// 2^-122 to the scalar step, as Single leaves them to the reference.
// LanesEstimateTest checks the lanes' rounding, fused and unfused, against
// Single's result over every float of wide ranges.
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

// The high word of 2^-122 (detail::kSmallestClearEstimate, whose low word
// is 0): a positive estimate whose high word is above it is at least 2^-122
// (1 + 2^-20).
inline constexpr auto kLaneSmallestClearHigh =
    static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(boomerang::detail::kSmallestClearEstimate) >> 32);
static_assert(std::bit_cast<std::uint64_t>(boomerang::detail::kSmallestClearEstimate) ==
              std::uint64_t{kLaneSmallestClearHigh} << 32);

// Whether the lanes round the estimate (not negative) themselves: clear of
// every midpoint, and 0 (which is exact) or at least 2^-122 (1 + 2^-20), so
// that its rounding lies in the host float's normal range and its argument
// was rounded as Single rounds it.
inline bool laneRoundsClear(double estimate) {
  const auto high = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(estimate) >> 32);
  return laneMidpointPosition(estimate) > 2 * kLaneMidpointSlack && (estimate == 0.0 || high > kLaneSmallestClearHigh);
}

// The lanes' own estimates, for host doubles (the tests' fused and unfused
// forms); the lanes compile the same file for each instruction set.
#include "lanes/LaneEstimatesBody.h"  // IWYU pragma: keep

}  // namespace boomerang::lanes
