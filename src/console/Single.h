// The one number type of the system: a single-precision value with a 24-bit
// significand, round to nearest with ties to even, magnitudes from 2^-128 to
// (1 - 2^-24) * 2^127 and zero. There is no infinity, no not-a-number, no
// negative zero and no gradual underflow: a result below 2^-128 becomes 0, a
// result above the largest value is the Overflow fault.
//
// The value is held in a double, which represents every such value exactly,
// including the ones below the host float's normal range. Each operation is
// done in double and rounded once to 24 bits; for +, -, *, / and the square
// root that double rounding gives the correctly rounded result, since 53 >= 2 * 24 + 2.
//
// The operations are defined here so that they inline. Each takes a fast path
// through the host's float conversion, which rounds to nearest, ties to even,
// exactly as roundToSingle does wherever the magnitude lies between 2^-126 and
// the overflow edge; everything else (zero, the band below 2^-126 where a host
// float would lose bits, the overflow edge, every fault) goes to the reference
// arithmetic in namespace exact, which rounds and faults by the rules above.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "console/FaultKind.h"

namespace boomerang {

class Single;

namespace exact {
// The reference arithmetic, out of line: every result rounded through
// roundToSingle. The inline operations give the same bits and faults.
Single fromDouble(double value, FaultSite site = FaultSite::Convert);
Single add(Single a, Single b);
Single subtract(Single a, Single b);
Single multiply(Single a, Single b);
Single divide(Single a, Single b);
Single sqrt(Single a);
Single sin(Single a);
Single cos(Single a);
Single tan(Single a);
Single atan(Single a);
}  // namespace exact

namespace detail {

struct SingleAccess;

// The host's float conversion rounds to 24 bits exactly as roundToSingle
// does wherever the magnitude lies between 2^-126 and the overflow edge. It
// is told from the converted float alone: a result strictly between 2^-126
// and 2^127 came from such a magnitude (a value just below 2^-126 may round up
// to 2^-126 itself, and the tie between the largest value and 2^127 rounds to
// 2^127, which overflows). Zero, infinity and not-a-number fall outside too.
inline constexpr std::uint32_t kAboveHostNormal = 0x0080'0001;  // the float above 2^-126
inline constexpr std::uint32_t kOverflowBits = 0x7f00'0000;     // 2^127

inline bool roundedAlike(float rounded) {
  const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(rounded) & 0x7fff'ffffU;
  return magnitude - kAboveHostNormal < kOverflowBits - kAboveHostNormal;
}

inline double hostRound(double value) { return static_cast<double>(static_cast<float>(value)); }

}  // namespace detail

class Single {
 public:
  constexpr Single() = default;
  // A float literal in the normal range is exactly a single value.
  constexpr Single(float value) : value_(value == 0.0F ? 0.0 : static_cast<double>(value)) {}  // NOLINT
  constexpr Single(int value) : value_(static_cast<double>(value)) {}  // NOLINT: small integers are exact

  // Rounds any finite double to the nearest single value; beyond the range
  // it is the Overflow fault, raised as from `site`.
  static Single fromDouble(double value, FaultSite site = FaultSite::Convert) {
    const float rounded = static_cast<float>(value);
    if (detail::roundedAlike(rounded)) [[likely]] return fromExact(rounded);
    return exact::fromDouble(value, site);
  }

  constexpr double toDouble() const { return value_; }

  friend Single operator+(Single a, Single b) {
    const float sum = static_cast<float>(a.value_ + b.value_);
    if (detail::roundedAlike(sum)) [[likely]] return fromExact(sum);
    return exact::add(a, b);
  }
  friend Single operator-(Single a, Single b) {
    const float difference = static_cast<float>(a.value_ - b.value_);
    if (detail::roundedAlike(difference)) [[likely]] return fromExact(difference);
    return exact::subtract(a, b);
  }
  friend Single operator*(Single a, Single b) {
    const float product = static_cast<float>(a.value_ * b.value_);
    if (detail::roundedAlike(product)) [[likely]] return fromExact(product);
    return exact::multiply(a, b);
  }
  friend Single operator/(Single a, Single b) {
    if (b.value_ != 0.0) [[likely]] {
      const float quotient = static_cast<float>(a.value_ / b.value_);
      if (detail::roundedAlike(quotient)) [[likely]] return fromExact(quotient);
    }
    return exact::divide(a, b);
  }
  friend constexpr Single operator-(Single a) { return fromExact(a.value_ == 0.0 ? 0.0 : -a.value_); }

  friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }
  friend constexpr bool operator<(Single a, Single b) { return a.value_ < b.value_; }
  friend constexpr bool operator>(Single a, Single b) { return a.value_ > b.value_; }
  friend constexpr bool operator<=(Single a, Single b) { return a.value_ <= b.value_; }
  friend constexpr bool operator>=(Single a, Single b) { return a.value_ >= b.value_; }

  static constexpr double kLargest = 0x1.fffffep126;   // (1 - 2^-24) * 2^127
  static constexpr double kSmallest = 0x1p-128;

 private:
  friend struct detail::SingleAccess;
  static constexpr Single fromExact(double value) {
    Single s;
    s.value_ = value;
    return s;
  }
  double value_ = 0.0;
};

// Rounds a double to 24 significant bits, ties to even, with the range rules
// above; the building block of every operation.
double roundToSingle(double value, FaultSite site);

Single square(Single a);                 // exactly a * a
Single power(Single a, Single b);        // the general power a ^ b
Single sqrt(Single a);                   // IllegalFunctionCall below 0
Single sin(Single a);
Single cos(Single a);
Single tan(Single a);                    // sin / cos; DivisionByZero where cos is 0
Single atan(Single a);

namespace detail {

struct SingleAccess {
  static constexpr Single make(double value) { return Single::fromExact(value); }
};

// Whether the reference's double result, known to lie within estimate * 2^-36
// of `estimate` (which is positive), rounds to the same float as `estimate`.
// Rounding being monotonic, it does when no rounding midpoint lies within
// 2^17 units in the last place of `estimate` (at least estimate * 2^-36), a
// midpoint being where the 29 bits below a float's significand read
// 0x10000000; about one estimate in 2^11 is left to the reference that way.
// Results below 2^-122 are left to it as well, and with them the band below
// 2^-126 however the inputs of the estimate were rounded.
inline constexpr std::uint64_t kMidpointSlack = 0x2'0000;
inline constexpr double kSmallestClearEstimate = 0x1p-122;

// Where the estimate lies from the nearest rounding midpoint but one slack,
// within the 29 bits below a float's significand: clear above 2 * kMidpointSlack.
inline constexpr std::uint64_t kMidpoint = 0x1000'0000;

inline std::uint64_t midpointPosition(double estimate) {
  return (std::bit_cast<std::uint64_t>(estimate) + (kMidpointSlack - kMidpoint)) & 0x1fff'ffff;
}

inline bool roundsClear(double estimate) {
  return midpointPosition(estimate) > 2 * kMidpointSlack && estimate > kSmallestClearEstimate;
}

// sin(pi/2 q) for q in [0, 1], a quarter turn: q times a polynomial in q^2,
// fitted for the least relative error, which is below 2^-43.5 in exact
// arithmetic; with the rounding of its evaluation and of the reference's
// longer series it stays well inside the 2^-36 margin (a test measures it
// against the reference).
// Its coefficients, of q, q^3, ... q^13; the lanes evaluate the same ones.
inline constexpr std::array<double, 7> kQuarterSine = {
    0x1.921fb54442beep+0, -0x1.4abbce6248e94p-1, 0x1.466bc66e06137p-4, -0x1.32d2c979970aap-8,
    0x1.5077015ef58f5p-13, -0x1.e2985d06e54d6p-19, 0x1.d4f756b587158p-25};

inline double quarterSineEstimate(double q) {
  const auto& c = kQuarterSine;
  const double q2 = q * q;
  const double q4 = q2 * q2;
  const double high = (c[4] + c[5] * q2) + q4 * c[6];
  const double middle = (c[2] + c[3] * q2) + q4 * high;
  return q * ((c[0] + c[1] * q2) + q4 * middle);
}

inline constexpr double kTwoPi = 6.283185307179586476925;
inline constexpr double kHalfPi = 1.570796326794896619231;
// 1/(2 pi) rounded to single precision, which shows as 0.1591549; the single
// nearest to those seven digits is two units lower and bends steep flights.
// Sine and cosine reduce in turns with it, so large arguments carry its rounding.
inline constexpr Single kInverseTwoPi = 0.15915494309189535F;

// Four times kInverseTwoPi, exactly: quarter turns per radian.
inline constexpr float kQuartersPerRadian = 4.0F * 0.15915494309189535F;
static_assert(static_cast<double>(kQuartersPerRadian) == 4.0 * kInverseTwoPi.toDouble());

// The magnitude of an angle in quarter turns: four times |a| * kInverseTwoPi
// rounded as the multiplication rounds it (scaling by 4 commutes with the
// rounding), but for products below 2^-124, whose sines the reference decides
// anyway.
inline float quartersOfMagnitude(Single a) {
  return static_cast<float>(std::fabs(a.toDouble()) * static_cast<double>(kQuartersPerRadian));
}

// The cosine's angle in quarter turns: four times a quarter turn less the
// magnitude in turns, rounded as the subtraction rounds it. The difference of
// two floats is rounded once by the host as by a double and a float.
inline float cosineQuarters(float quarters) { return 1.0F - quarters; }

// The magnitude of the estimate of the sine of `quarters` quarter turns (not
// negative), turning `negative` over where the angle lies in the second half
// of its turn. The whole quarters tell the half, and whether the angle rises
// or falls in its quarter; the rest, or one less it, is where in the quarter
// it lies: each step exact, and the same fold as the reference's. From 2^23
// turns on a single value is a whole number, whose estimate is 0, as is that
// of 2^25 quarters (and of anything that is not a number).
inline double sinEstimateOfQuarters(float allQuarters, bool& negative) {
  const float quarters = allQuarters < 0x1p25F ? allQuarters : 0x1p25F;
  const float wholeQuarters = std::trunc(quarters);
  const auto whole = static_cast<std::int32_t>(wholeQuarters);
  const float part = quarters - wholeQuarters;
  negative = negative != ((whole & 2) != 0);
  return quarterSineEstimate((whole & 1) != 0 ? 1.0F - part : part);
}

// The sine of an angle of `quarters` quarter turns (not negative), negated
// if `negative`, into `result`; false when the reference must decide.
inline bool sinOfQuarters(float quarters, bool negative, double& result) {
  const double estimate = sinEstimateOfQuarters(quarters, negative);
  if (!roundsClear(estimate)) [[unlikely]] return false;
  result = negative ? -hostRound(estimate) : hostRound(estimate);
  return true;
}

// The arctangent reduces x by a table: from x's binary exponent and its top
// three significand bits, a centre c with |x - c| <= c / 16 and atan(c) to
// double precision, so that u = (x - c) / (1 + x c) has |u| <= 1/32 and
// atan(x) = atan(c) + atan(u). Below 2^-5 the centre is 0; from 2^31 on it
// is infinite: u = -1/x and atan(c) = pi/2.
struct AtanCentre {
  double centre;
  double atanOfCentre;
};
inline constexpr int kAtanLowExponent = -5;
inline constexpr int kAtanHighExponent = 30;
inline constexpr int kAtanCentres = (kAtanHighExponent - kAtanLowExponent + 1) * 8 + 1;
extern const std::array<AtanCentre, kAtanCentres> kAtanTable;

// atan(u) for |u| <= 1/32: the series to u^9, remainder below u^11 / 11.
// Its coefficients of u^3, u^5, u^7 and u^9; the lanes evaluate the same ones.
inline constexpr std::array<double, 4> kAtanSeries = {-1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0};

inline double atanSeries(double u) {
  const auto& d = kAtanSeries;
  const double u2 = u * u;
  const double u4 = u2 * u2;
  return u + (u * u2) * ((d[0] + d[1] * u2) + u4 * (d[2] + d[3] * u2));
}

// atan(x) for x >= 0 to about 2^-49 of itself.
inline double atanEstimate(double x) {
  const std::uint64_t top = std::bit_cast<std::uint64_t>(x) >> 49;  // exponent and three bits
  constexpr std::uint64_t kFirst = static_cast<std::uint64_t>(1023 + kAtanLowExponent) << 3;
  if (top >= kFirst + kAtanCentres - 1) [[unlikely]] return kHalfPi + atanSeries(-1.0 / x);
  const AtanCentre& c = kAtanTable[top < kFirst ? 0 : top - kFirst + 1];
  return c.atanOfCentre + atanSeries((x - c.centre) / (1.0 + x * c.centre));
}

[[noreturn]] void raise(FaultKind kind, FaultSite site);

}  // namespace detail

inline Single square(Single a) { return a * a; }

// The root of a value between 2^-128 and 2^127 lies well inside the host
// float's normal range.
inline Single sqrt(Single a) {
  if (a > Single(0)) [[likely]] return detail::SingleAccess::make(detail::hostRound(std::sqrt(a.toDouble())));
  return exact::sqrt(a);
}

inline Single sin(Single a) {
  double result = 0.0;
  if (detail::sinOfQuarters(detail::quartersOfMagnitude(a), a < Single(0), result)) [[likely]] {
    return detail::SingleAccess::make(result);
  }
  return exact::sin(a);
}

// The cosine is the sine of a quarter turn less the magnitude in turns. That
// difference is 0 or at least 2^-50 (the magnitude in turns being a single
// value), so the host rounds it alike but for 0, whose sine the reference
// gives.
inline Single cos(Single a) {
  double result = 0.0;
  const float quarters = detail::cosineQuarters(detail::quartersOfMagnitude(a));
  if (detail::sinOfQuarters(std::fabs(quarters), quarters < 0.0F, result)) [[likely]] {
    return detail::SingleAccess::make(result);
  }
  return exact::cos(a);
}

// The sine and cosine of one angle, from one reduction of it to quarter
// turns; the same two values as sin(a) and cos(a).
struct SineAndCosine {
  Single sine;
  Single cosine;
};

inline SineAndCosine sinCos(Single a) {
  const float quarters = detail::quartersOfMagnitude(a);
  const float cosineQuarters = detail::cosineQuarters(quarters);
  double sine = 0.0;
  double cosine = 0.0;
  const bool sineClear = detail::sinOfQuarters(quarters, a < Single(0), sine);
  const bool cosineClear = detail::sinOfQuarters(std::fabs(cosineQuarters), cosineQuarters < 0.0F, cosine);
  return {sineClear ? detail::SingleAccess::make(sine) : exact::sin(a),
          cosineClear ? detail::SingleAccess::make(cosine) : exact::cos(a)};
}

inline Single tan(Single a) {
  const auto [s, c] = sinCos(a);
  if (c == Single(0)) [[unlikely]] detail::raise(FaultKind::DivisionByZero, FaultSite::Tangent);
  return s / c;
}

inline Single atan(Single a) {
  const double estimate = detail::atanEstimate(std::fabs(a.toDouble()));
  if (detail::roundsClear(estimate)) [[likely]] {
    const double rounded = detail::hostRound(estimate);
    return detail::SingleAccess::make(a < Single(0) ? -rounded : rounded);
  }
  return exact::atan(a);
}

}  // namespace boomerang
