// The display text of a number: the exact decimal digits of the value, cut to
// seven significant digits, in plain or exponent notation.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/BigUnsigned.h"
#include "console/Console.h"

namespace boomerang {

namespace {

constexpr int kSignificand = 24;
constexpr int kShownDigits = 7;
constexpr double kLog10Of2 = 0.30102999566398119521;

// |v| * 10^k rounded to a whole number, ties to even, for |v| = m * 2^(e2 - 24).
// The result always has 8 or 9 digits.
std::uint64_t scaledDigits(std::uint64_t m, int e2, int k) {
  BigUnsigned numerator(m);
  BigUnsigned denominator(1);
  if (k > 0) numerator = numerator * BigUnsigned::powerOfTen(k);
  if (k < 0) denominator = BigUnsigned::powerOfTen(-k);
  if (e2 > kSignificand) numerator.shiftLeft(e2 - kSignificand);
  if (e2 < kSignificand) denominator.shiftLeft(kSignificand - e2);
  BigUnsigned twiceRemainder = numerator.divide(denominator);
  twiceRemainder.shiftLeft(1);
  std::uint64_t digits = numerator.low64();
  const auto order = twiceRemainder <=> denominator;
  if (order > 0 || (order == 0 && digits % 2 != 0)) ++digits;
  return digits;
}

int digitCount(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

}  // namespace

std::string formatNumber(Single value) {
  const double v = value.toDouble();
  if (v == 0.0) return " 0";
  std::string text = v < 0.0 ? "-" : " ";

  int e2 = 0;
  const double fraction = std::frexp(std::fabs(v), &e2);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificand));
  // (25 - e2) * log10(2) is never a whole number except at 0, so the double
  // product rounds to the right side.
  const int k = static_cast<int>(std::ceil((kSignificand + 1 - e2) * kLog10Of2));
  std::uint64_t digits = scaledDigits(m, e2, k);
  int e = -k;

  // Only the first dropped digit decides the rounding.
  const int dropped = digitCount(digits) - kShownDigits;
  if (dropped > 0) {
    std::uint64_t scale = 1;
    for (int i = 1; i < dropped; ++i) scale *= 10;
    const std::uint64_t firstDropped = (digits / scale) % 10;
    digits = digits / (scale * 10);
    if (firstDropped >= 5) ++digits;  // nine nines become 10000000, trimmed below
    e += dropped;
  }
  while (digits % 10 == 0) {
    digits /= 10;
    ++e;
  }

  const std::string kept = std::to_string(digits);
  const int d = static_cast<int>(kept.size());
  if (e >= -kShownDigits && d + e <= kShownDigits) {
    const int p = d + e;
    if (p <= 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-p), '0');
      text += kept;
    } else if (p >= d) {
      text += kept;
      text.append(static_cast<std::size_t>(p - d), '0');
    } else {
      text += kept.substr(0, static_cast<std::size_t>(p));
      text += '.';
      text += kept.substr(static_cast<std::size_t>(p));
    }
    return text;
  }
  text += kept[0];
  if (d > 1) {
    text += '.';
    text += kept.substr(1);
  }
  const int exponent = e + d - 1;  // within -39..38
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

}  // namespace boomerang
