// A single value held in a host float, for trying a whole computation at once
// and keeping it only if every one of its results came out as Single would
// have them.
//
// Each operation is the host float's own, which rounds to nearest, ties to
// even, exactly as Single does wherever the result lies strictly between
// 2^-126 and 2^127 and the operands are those same values: for +, -, *, /
// and the square root the host rounds the exact result once, and Single
// rounds the double result, which gives the same 24 bits. The operations do
// not test their results; they note them in the thread's FastCheck, and the
// check at the end says whether any result fell outside that range (0 among
// them), whether a root was taken of a value not above 2^-126, and whether a
// sine, cosine or arctangent estimate lay too near a rounding midpoint or
// below 2^-122, as Single's inline functions test them one by one. Where the
// check fails, the whole computation is thrown away and done again in Single,
// which rounds and faults by its rules.
//
// Nothing here faults or branches on a result: a division by 0 gives an
// infinity or a not-a-number after a noted divisor that fails the check, a
// root of a negative value a not-a-number after a noted operand that fails
// it, and an overflow an infinity, itself a noted result that fails it;
// every not-a-number comes from such a result.
#pragma once

#include <cmath>
#include <cstdint>

#include "console/Single.h"

namespace boomerang {

struct FastCheck {
  float smallest = 0x1p127F;       // the least magnitude among the results
  float largest = 0.0F;            // the largest one; an infinity among them shows here
  double smallestEstimate = 1.0;   // the least estimate of a sine, cosine or arctangent
  std::uint64_t nearestMidpoint = ~std::uint64_t{0};

  void reset() { *this = FastCheck{}; }

  bool clear() const {
    return smallest > 0x1p-126F && largest < 0x1p127F && smallestEstimate > detail::kSmallestClearEstimate &&
           nearestMidpoint > 2 * detail::kMidpointSlack;
  }

  void note(float result) {
    const float magnitude = std::fabs(result);
    smallest = magnitude < smallest ? magnitude : smallest;
    largest = largest < magnitude ? magnitude : largest;
  }

  // A root's operand, signed: a negative one fails as a small one does.
  void noteRootOperand(float operand) { smallest = operand < smallest ? operand : smallest; }

  void noteEstimate(double estimate) {
    const std::uint64_t position = detail::midpointPosition(estimate);
    nearestMidpoint = position < nearestMidpoint ? position : nearestMidpoint;
    smallestEstimate = estimate < smallestEstimate ? estimate : smallestEstimate;
  }
};

// One check per thread, reset before each computation tried.
inline thread_local constinit FastCheck fastCheck{};

struct FastSingle {
  float v = 0.0F;

  constexpr FastSingle() = default;
  constexpr explicit FastSingle(float value) : v(value) {}
  // Every single value in the host float's normal range, and 0, is a float;
  // the computations take only such constants.
  constexpr FastSingle(Single value) : v(static_cast<float>(value.toDouble())) {}  // NOLINT: a constant

  friend FastSingle operator+(FastSingle a, FastSingle b) { return noted(a.v + b.v); }
  friend FastSingle operator-(FastSingle a, FastSingle b) { return noted(a.v - b.v); }
  friend FastSingle operator*(FastSingle a, FastSingle b) { return noted(a.v * b.v); }
  // The divisor is noted too, so that a division by 0 fails the check
  // whatever the dividend. Such a division is the host float's, with its
  // infinity or not-a-number, on purpose: the sanitizer that watches for
  // float divisions by 0 elsewhere leaves this one alone.
  __attribute__((no_sanitize("float-divide-by-zero"))) friend FastSingle operator/(FastSingle a, FastSingle b) {
    fastCheck.note(b.v);
    return noted(a.v / b.v);
  }
  // -0 may come of it; any result made from it is noted, and 0 fails the check.
  friend FastSingle operator-(FastSingle a) { return FastSingle(-a.v); }

  friend bool operator==(FastSingle a, FastSingle b) { return a.v == b.v; }
  friend bool operator>(FastSingle a, FastSingle b) { return a.v > b.v; }

 private:
  static FastSingle noted(float result) {
    fastCheck.note(result);
    return FastSingle(result);
  }
};

namespace detail {

// The sine of `quarters` quarter turns (not negative), negated if
// `negative`, as sinOfQuarters gives it where its rounding is clear.
inline FastSingle fastSineOfQuarters(float quarters, bool negative) {
  const double estimate = sinEstimateOfQuarters(quarters, negative);
  fastCheck.noteEstimate(estimate);
  const float rounded = static_cast<float>(estimate);
  return FastSingle(negative ? -rounded : rounded);
}

// |a| in quarter turns, as quartersOfMagnitude: the float product of two
// floats is the rounded double product.
inline float fastQuartersOfMagnitude(FastSingle a) { return std::fabs(a.v) * kQuartersPerRadian; }

}  // namespace detail

inline FastSingle sqrt(FastSingle a) {
  fastCheck.noteRootOperand(a.v);
  return FastSingle(std::sqrt(a.v));
}

inline FastSingle sin(FastSingle a) {
  return detail::fastSineOfQuarters(detail::fastQuartersOfMagnitude(a), a.v < 0.0F);
}

inline FastSingle cos(FastSingle a) {
  const float quarters = detail::cosineQuarters(detail::fastQuartersOfMagnitude(a));
  return detail::fastSineOfQuarters(std::fabs(quarters), quarters < 0.0F);
}

struct FastSineAndCosine {
  FastSingle sine;
  FastSingle cosine;
};

inline FastSineAndCosine sinCos(FastSingle a) {
  const float quarters = detail::fastQuartersOfMagnitude(a);
  const float cosineQuarters = detail::cosineQuarters(quarters);
  return {detail::fastSineOfQuarters(quarters, a.v < 0.0F),
          detail::fastSineOfQuarters(std::fabs(cosineQuarters), cosineQuarters < 0.0F)};
}

// A zero cosine is a noted estimate below 2^-122, so the division needs no test.
inline FastSingle tangentOf(FastSingle sine, FastSingle cosine) { return sine / cosine; }

inline FastSingle atan(FastSingle a) {
  const double estimate = detail::atanEstimate(std::fabs(static_cast<double>(a.v)));
  fastCheck.noteEstimate(estimate);
  const float rounded = static_cast<float>(estimate);
  return FastSingle(a.v < 0.0F ? -rounded : rounded);
}

}  // namespace boomerang
