// The operations of the single-precision number type and their fault rules.
#include "console/Single.h"

#include <cmath>

namespace boomerang {

namespace {

// 1/(2 pi) rounded to single precision, which shows as 0.1591549; the single
// nearest to those seven digits is two units lower and bends steep flights.
// Sine and cosine reduce in turns with it, so large arguments carry its rounding.
constexpr Single kInverseTwoPi = 0.15915494309189535F;
constexpr double kHalfPi = 1.570796326794896619231;
constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kSqrt3 = 1.732050807568877293527;
constexpr double kPiOverSix = 0.523598775598298873077;
constexpr double kTanPiOverTwelve = 0.267949192431122706473;

// sin(a) for a in [0, pi/2], Taylor series to a^25: far below half a unit of
// the 24-bit result, in plain double operations only, so every host agrees.
double sinCore(double a) {
  const double a2 = a * a;
  double term = a;
  double sum = a;
  for (int n = 1; n <= 12; ++n) {
    term = term * (-a2 / static_cast<double>((2 * n) * (2 * n + 1)));
    sum = sum + term;
  }
  return sum;
}

// atan(r) for r in [0, 1]: shifted by pi/6 above tan(pi/12), then the series.
double atanCore(double r) {
  double base = 0.0;
  double u = r;
  if (r > kTanPiOverTwelve) {
    base = kPiOverSix;
    u = (r * kSqrt3 - 1.0) / (r + kSqrt3);
  }
  const double u2 = u * u;
  double power = u;
  double sum = 0.0;
  for (int n = 0; n <= 13; ++n) {
    const double term = power / static_cast<double>(2 * n + 1);
    sum = (n % 2 == 0) ? sum + term : sum - term;
    power = power * u2;
  }
  return base + sum;
}

// Sine of an angle given in turns, folded into a quarter turn. Removing the
// whole turns and folding are exact on these values.
Single sinTurns(Single turns, FaultSite site) {
  const bool negative = turns < Single(0);
  const double t = std::fabs(turns.toDouble());
  const double f = t - std::floor(t);
  double quarter = f;
  bool flip = negative;
  if (f >= 0.75) {
    quarter = 1.0 - f;
    flip = !flip;
  } else if (f >= 0.5) {
    quarter = f - 0.5;
    flip = !flip;
  } else if (f > 0.25) {
    quarter = 0.5 - f;
  }
  const double s = sinCore(quarter * kTwoPi);
  return Single::fromDouble(flip ? -s : s, site);
}

}  // namespace

double roundToSingle(double value, FaultSite site) {
  if (value == 0.0) return 0.0;  // no negative zero
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // 0.5 <= |fraction| < 1
  double significand = std::nearbyint(std::ldexp(fraction, 24));  // ties to even
  if (std::fabs(significand) == 0x1p24) {
    significand = significand / 2.0;
    exponent = exponent + 1;
  }
  if (exponent > 127) throw Fault{FaultKind::Overflow, site};
  if (exponent < -127) return 0.0;  // no gradual underflow
  return std::ldexp(significand, exponent - 24);
}

Single Single::fromDouble(double value, FaultSite site) {
  if (!std::isfinite(value)) throw Fault{FaultKind::Overflow, site};
  return fromExact(roundToSingle(value, site));
}

Single operator+(Single a, Single b) {
  return Single::fromExact(roundToSingle(a.value_ + b.value_, FaultSite::Add));
}

Single operator-(Single a, Single b) {
  return Single::fromExact(roundToSingle(a.value_ - b.value_, FaultSite::Subtract));
}

Single operator*(Single a, Single b) {
  return Single::fromExact(roundToSingle(a.value_ * b.value_, FaultSite::Multiply));
}

Single operator/(Single a, Single b) {
  if (b.value_ == 0.0) throw Fault{FaultKind::DivisionByZero, FaultSite::Divide};
  return Single::fromExact(roundToSingle(a.value_ / b.value_, FaultSite::Divide));
}

Single square(Single a) { return a * a; }

Single power(Single a, Single b) {
  const Single zero = 0;
  if (b == zero) return 1;
  if (a == zero) {
    if (b > zero) return zero;
    throw Fault{FaultKind::DivisionByZero, FaultSite::Power};
  }
  const double whole = std::trunc(std::fabs(b.toDouble()));
  const double fractionPart = std::fabs(b.toDouble()) - whole;
  if (a < zero && fractionPart != 0.0) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::Power};
  // A negative power of a magnitude above 1 works on the reciprocal, so that
  // its result fades into 0 instead of first overflowing; otherwise it takes
  // the reciprocal of the positive power.
  const bool negative = b < zero;
  const bool inverted = negative && (a > Single(1) || a < Single(-1));
  try {
    // Repeated squaring from 1, one rounding per multiplication: a ^ 2 is a * a.
    Single base = inverted ? Single(1) / a : a;
    Single result = 1;
    double n = whole;
    while (n >= 1.0) {
      const double half = std::floor(n / 2.0);
      if (n - 2.0 * half == 1.0) result = result * base;
      n = half;
      if (n >= 1.0) base = base * base;
    }
    if (fractionPart != 0.0) {
      const Single root = inverted ? Single(1) / a : a;
      const double factor = std::exp(fractionPart * std::log(root.toDouble()));
      result = result * Single::fromDouble(factor, FaultSite::Power);
    }
    if (!negative || inverted) return result;
    if (result == zero) throw Fault{FaultKind::Overflow, FaultSite::Power};
    return Single(1) / result;
  } catch (const Fault& fault) {
    throw Fault{fault.kind, FaultSite::Power};
  }
}

Single sqrt(Single a) {
  if (a < Single(0)) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SquareRoot};
  return Single::fromDouble(std::sqrt(a.toDouble()), FaultSite::SquareRoot);
}

Single sin(Single a) { return sinTurns(a * kInverseTwoPi, FaultSite::Sine); }

Single cos(Single a) {
  const Single magnitude = a < Single(0) ? -a : a;
  return sinTurns(Single(0.25F) - magnitude * kInverseTwoPi, FaultSite::Cosine);
}

Single tan(Single a) {
  const Single s = sin(a);
  const Single c = cos(a);
  if (c == Single(0)) throw Fault{FaultKind::DivisionByZero, FaultSite::Tangent};
  return s / c;
}

Single atan(Single a) {
  if (a < Single(0)) return -atan(-a);
  // pi/2 - atan(1/x) in double and rounded once, which keeps it within one
  // unit; three single roundings would miss by up to one and a half.
  if (a >= Single(1)) {
    return Single::fromDouble(kHalfPi - atanCore(1.0 / a.toDouble()), FaultSite::Arctangent);
  }
  return Single::fromDouble(atanCore(a.toDouble()), FaultSite::Arctangent);
}

}  // namespace boomerang
