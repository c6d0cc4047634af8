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
#pragma once

#include <cstdint>

#include "console/FaultKind.h"

namespace boomerang {

class Single {
 public:
  constexpr Single() = default;
  // A float literal in the normal range is exactly a single value.
  constexpr Single(float value) : value_(value == 0.0F ? 0.0 : static_cast<double>(value)) {}  // NOLINT
  constexpr Single(int value) : value_(static_cast<double>(value)) {}  // NOLINT: small integers are exact

  // Rounds any finite double to the nearest single value; beyond the range
  // it is the Overflow fault, raised as from `site`.
  static Single fromDouble(double value, FaultSite site = FaultSite::Convert);

  constexpr double toDouble() const { return value_; }

  friend Single operator+(Single a, Single b);
  friend Single operator-(Single a, Single b);
  friend Single operator*(Single a, Single b);
  friend Single operator/(Single a, Single b);
  friend constexpr Single operator-(Single a) { return fromExact(a.value_ == 0.0 ? 0.0 : -a.value_); }

  friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }
  friend constexpr bool operator<(Single a, Single b) { return a.value_ < b.value_; }
  friend constexpr bool operator>(Single a, Single b) { return a.value_ > b.value_; }
  friend constexpr bool operator<=(Single a, Single b) { return a.value_ <= b.value_; }
  friend constexpr bool operator>=(Single a, Single b) { return a.value_ >= b.value_; }

  static constexpr double kLargest = 0x1.fffffep126;   // (1 - 2^-24) * 2^127
  static constexpr double kSmallest = 0x1p-128;

 private:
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

}  // namespace boomerang
