// Tries 1 to 9 significant digits; for each, the decimal nearest the value and
// its two neighbours, and keeps the first that reads back. Nine digits always
// read back, so the search ends there at the latest.
#include "host/common/ShortestDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/NumberReader.h"
#include "host/common/LaunchValue.h"

namespace boomerang {

namespace {

// Read back the same by the menu and by the options' and links' reader.
bool readsBack(const std::string& text, Single value) {
  const NumberReading reading = readNumber(text);
  return reading.status == NumberReading::Status::Number && reading.value == value && readDecimal(text) == value;
}

// `digits` significant digits of `mantissa` * 10^exponent (mantissa a whole
// number with that many digits), written plainly or with an exponent.
std::string written(long long mantissa, int exponent, bool negative) {
  std::string digits = std::to_string(mantissa);
  // Drop trailing zeros into the exponent.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  const int count = static_cast<int>(digits.size());
  const int pointAt = count + exponent;  // digits before the point
  std::string text;
  if (pointAt < -4) {
    text = digits.substr(0, 1);
    if (count > 1) text.append(".").append(digits, 1);
    text.append("e").append(std::to_string(pointAt - 1));
  } else if (exponent >= 0) {
    text = digits + std::string(static_cast<std::size_t>(exponent), '0');
  } else if (pointAt <= 0) {
    text = std::string("0.").append(static_cast<std::size_t>(-pointAt), '0').append(digits);
  } else {
    text.append(digits, 0, static_cast<std::size_t>(pointAt)).append(".").append(digits, static_cast<std::size_t>(pointAt));
  }
  return negative ? std::string("-").append(text) : text;
}

}  // namespace

std::string shortestMenuDecimal(Single value) {
  const double v = value.toDouble();
  if (v == 0) return "0";
  const bool negative = v < 0;
  for (int digits = 1; digits <= 9; ++digits) {
    // The nearest decimal with `digits` digits, from printf's exact rounding.
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(v));
    std::string mantissaText(text, text + 1);
    const char* rest = text + 1;
    if (*rest == '.') {
      for (++rest; *rest >= '0' && *rest <= '9'; ++rest) mantissaText += *rest;
    }
    const long long mantissa = std::stoll(mantissaText);
    const int exponent = std::atoi(rest + 1) - (digits - 1);
    for (const long long candidate : {mantissa, mantissa + 1, mantissa - 1}) {
      if (candidate <= 0) continue;
      const std::string decimal = written(candidate, exponent, negative);
      if (readsBack(decimal, value)) return decimal;
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace boomerang
