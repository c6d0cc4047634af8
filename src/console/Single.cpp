// The operations of the single-precision number type and their fault rules:
// the reference arithmetic, which rounds every result through frexp,
// nearbyint and ldexp, and the table of the inline arctangent.
#include "console/Single.h"

#include <cmath>

namespace boomerang {

namespace {

using detail::SingleAccess;
using detail::kHalfPi;
using detail::kTwoPi;
constexpr double kSqrt3 = 1.732050807568877293527;
constexpr double kPiOverSix = 0.523598775598298873077;
constexpr double kTanPiOverTwelve = 0.267949192431122706473;

Single rounded(double value, FaultSite site) { return SingleAccess::make(roundToSingle(value, site)); }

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
constexpr double atanCore(double r) {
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

// The arctangent of a magnitude as the reference computes it, in double.
constexpr double atanOfMagnitude(double x) { return x >= 1.0 ? kHalfPi - atanCore(1.0 / x) : atanCore(x); }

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
  return exact::fromDouble(flip ? -s : s, site);
}

constexpr std::array<detail::AtanCentre, detail::kAtanCentres> makeAtanTable() {
  std::array<detail::AtanCentre, detail::kAtanCentres> table{};
  table[0] = {0.0, 0.0};
  double binade = 1.0;
  for (int e = 0; e > detail::kAtanLowExponent; --e) binade = binade / 2.0;
  std::size_t i = 1;
  for (int e = detail::kAtanLowExponent; e <= detail::kAtanHighExponent; ++e) {
    for (int j = 0; j < 8; ++j) {
      const double centre = binade * (1.0 + (2 * j + 1) / 16.0);
      table[i] = {centre, atanOfMagnitude(centre)};
      ++i;
    }
    binade = binade * 2.0;
  }
  return table;
}

}  // namespace

namespace detail {

constinit const std::array<AtanCentre, kAtanCentres> kAtanTable = makeAtanTable();

void raise(FaultKind kind, FaultSite site) { throw Fault{kind, site}; }

}  // namespace detail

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

namespace exact {

Single fromDouble(double value, FaultSite site) {
  if (!std::isfinite(value)) throw Fault{FaultKind::Overflow, site};
  return rounded(value, site);
}

Single add(Single a, Single b) { return rounded(a.toDouble() + b.toDouble(), FaultSite::Add); }

Single subtract(Single a, Single b) { return rounded(a.toDouble() - b.toDouble(), FaultSite::Subtract); }

Single multiply(Single a, Single b) { return rounded(a.toDouble() * b.toDouble(), FaultSite::Multiply); }

Single divide(Single a, Single b) {
  if (b.toDouble() == 0.0) throw Fault{FaultKind::DivisionByZero, FaultSite::Divide};
  return rounded(a.toDouble() / b.toDouble(), FaultSite::Divide);
}

Single sqrt(Single a) {
  if (a < Single(0)) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SquareRoot};
  return fromDouble(std::sqrt(a.toDouble()), FaultSite::SquareRoot);
}

Single sin(Single a) { return sinTurns(multiply(a, detail::kInverseTwoPi), FaultSite::Sine); }

Single cos(Single a) {
  const Single magnitude = a < Single(0) ? -a : a;
  return sinTurns(subtract(Single(0.25F), multiply(magnitude, detail::kInverseTwoPi)), FaultSite::Cosine);
}

Single tan(Single a) {
  const Single s = exact::sin(a);
  const Single c = exact::cos(a);
  if (c == Single(0)) throw Fault{FaultKind::DivisionByZero, FaultSite::Tangent};
  return divide(s, c);
}

Single atan(Single a) {
  if (a < Single(0)) return -exact::atan(-a);
  // pi/2 - atan(1/x) in double and rounded once, which keeps it within one
  // unit; three single roundings would miss by up to one and a half.
  return fromDouble(atanOfMagnitude(a.toDouble()), FaultSite::Arctangent);
}

}  // namespace exact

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

}  // namespace boomerang
