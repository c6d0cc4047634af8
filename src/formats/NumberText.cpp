// std::to_chars writes the same text as printf's %.9g and %.*e, to the byte
// (the standard defines its precision forms by printf's), at a fraction of
// its cost and with no locale. A library without the floating-point
// to_chars (the browser build's) writes them with printf.
#include "formats/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define BOOMERANG_FLOATING_TO_CHARS 1
#else
#define BOOMERANG_FLOATING_TO_CHARS 0
#endif

namespace boomerang {

char* writeFigure(char* at, double value) {
#if BOOMERANG_FLOATING_TO_CHARS
  return std::to_chars(at, at + kNumberRoom, value, std::chars_format::general, kFigureDigits).ptr;
#else
  const int n = std::snprintf(at, kNumberRoom, "%.*g", kFigureDigits, value);
  return at + (n < 0 ? 0 : n);
#endif
}

void appendFigure(std::string& out, double value) {
  char text[kNumberRoom];
  out.append(text, writeFigure(text, value));
}

std::string figureText(double value) {
  char text[kNumberRoom];
  return std::string(text, writeFigure(text, value));
}

double printedValue(double value) {
  if (!std::isfinite(value)) return value;
  char text[kNumberRoom];
  char* end = writeFigure(text, value);
#if BOOMERANG_FLOATING_TO_CHARS
  double back = value;
  std::from_chars(text, end, back);
  return back;
#else
  *end = '\0';  // a figure is far shorter than its room
  return std::strtod(text, nullptr);
#endif
}

char* writeShortest(char* at, double value) {
#if BOOMERANG_FLOATING_TO_CHARS
  return std::to_chars(at, at + kNumberRoom, value).ptr;
#else
  // The shortest of 1 to 17 significant digits that reads back.
  int n = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    n = std::snprintf(at, kNumberRoom, "%.*g", digits, value);
    if (std::strtod(at, nullptr) == value) break;
  }
  return at + (n < 0 ? 0 : n);
#endif
}

void appendWhole(std::string& out, std::int64_t value) {
  char text[kNumberRoom];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

namespace detail {

DecimalDigits nearestDecimal(double value, int digits) {
  // d.ddd…e±x with `digits` digits, from the exactly rounded exponent form.
  char text[kNumberRoom + 8];
#if BOOMERANG_FLOATING_TO_CHARS
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                  digits - 1).ptr;
#else
  const int n = std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(value));
  const char* end = text + (n < 0 ? 0 : n);
#endif
  DecimalDigits decimal;
  const char* at = text;
  for (; at != end && *at != 'e'; ++at) {
    if (*at >= '0' && *at <= '9') decimal.mantissa = decimal.mantissa * 10 + (*at - '0');
  }
  int power = 0;
  if (at != end) {
    ++at;
    if (at != end && *at == '+') ++at;
    std::from_chars(at, end, power);
  }
  decimal.exponent = power - (digits - 1);
  return decimal;
}

std::string decimalText(std::int64_t mantissa, int exponent, bool negative) {
  char digitText[kNumberRoom];
  std::string_view digits(digitText,
                          static_cast<std::size_t>(std::to_chars(digitText, digitText + sizeof digitText, mantissa).ptr -
                                                   digitText));
  // Trailing zeros go into the exponent.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.remove_suffix(1);
    ++exponent;
  }
  const int count = static_cast<int>(digits.size());
  const int pointAt = count + exponent;  // digits before the point
  std::string text;
  if (negative) text += '-';
  if (pointAt < -4) {
    text += digits[0];
    if (count > 1) (text += '.').append(digits.substr(1));
    text += 'e';
    appendWhole(text, pointAt - 1);
  } else if (exponent >= 0) {
    text.append(digits).append(static_cast<std::size_t>(exponent), '0');
  } else if (pointAt <= 0) {
    text.append("0.").append(static_cast<std::size_t>(-pointAt), '0').append(digits);
  } else {
    const auto point = static_cast<std::size_t>(pointAt);
    text.append(digits.substr(0, point)).append(".").append(digits.substr(point));
  }
  return text;
}

}  // namespace detail

}  // namespace boomerang
