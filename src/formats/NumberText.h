// The numbers of every output, written into a caller's buffer without printf
// and without a string of their own:
//  - figures with 9 significant digits, enough to read the exact single
//    value back, in the form of printf's %.9g ("7.76759624", "1e-05",
//    "3.40282347e+38");
//  - the shortest text that reads back as the same double (std::to_chars'
//    shortest form);
//  - whole numbers;
//  - the shortest decimal that a given reader reads back as the value, for
//    texts that a person types again (the menu's launch values, the links).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace boomerang {

// The significant digits of every figure the tools print.
inline constexpr int kFigureDigits = 9;

// Room enough for any number the writers below write.
inline constexpr std::size_t kNumberRoom = 32;

// Writes `value` with kFigureDigits significant digits at `at`, which has
// kNumberRoom chars; returns the end of what was written.
char* writeFigure(char* at, double value);

// Appends `value` with kFigureDigits significant digits.
void appendFigure(std::string& out, double value);

// The same as a string of its own, for the few texts that are not rows.
std::string figureText(double value);

// The double that the figure written for `value` reads back as.
double printedValue(double value);

// Writes the shortest text that reads back as exactly `value` at `at`, which
// has kNumberRoom chars; returns the end of what was written.
char* writeShortest(char* at, double value);

// Appends a whole number.
void appendWhole(std::string& out, std::int64_t value);

// The shortest decimal of 1 to kFigureDigits significant digits for which
// `readsBack(text)` holds: for each number of digits, the decimal nearest to
// `value` and its two neighbours. Plain notation with a leading zero ("0.5",
// "32", "12.25"), exponent notation ("1.5e-7") only for magnitudes below
// 1e-5; "0" for zero. When none reads back, the kFigureDigits form.
template <class ReadsBack>
std::string shortestReadingBack(double value, const ReadsBack& readsBack);

namespace detail {
// The nearest decimal to |value| with `digits` significant digits, as its
// digits and the power of ten of the last one.
struct DecimalDigits {
  std::int64_t mantissa = 0;
  int exponent = 0;
};
DecimalDigits nearestDecimal(double value, int digits);
// `mantissa` * 10^exponent in the form shortestReadingBack describes.
std::string decimalText(std::int64_t mantissa, int exponent, bool negative);
}  // namespace detail

template <class ReadsBack>
std::string shortestReadingBack(double value, const ReadsBack& readsBack) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  for (int digits = 1; digits <= kFigureDigits; ++digits) {
    const detail::DecimalDigits nearest = detail::nearestDecimal(value, digits);
    for (const std::int64_t candidate : {nearest.mantissa, nearest.mantissa + 1, nearest.mantissa - 1}) {
      if (candidate <= 0) continue;
      const std::string text = detail::decimalText(candidate, nearest.exponent, negative);
      if (readsBack(std::string_view(text))) return text;
    }
  }
  return figureText(value);
}

}  // namespace boomerang
