// Launch values from text.
#include "host/common/LaunchValue.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/common/OptionReader.h"

namespace boomerang {

const LaunchValue* findLaunchValue(std::string_view option) {
  const auto* found = std::find_if(kLaunchValues.begin(), kLaunchValues.end(),
                                   [&](const LaunchValue& v) { return v.option == option; });
  return found == kLaunchValues.end() ? nullptr : found;
}

std::string rangeText(const LaunchValue& value) {
  char text[64];
  std::snprintf(text, sizeof text, "a number from %g to %g", value.lowest.toDouble(), value.highest.toDouble());
  return text;
}

bool inRange(const LaunchValue& value, Single number) { return !(number < value.lowest) && !(number > value.highest); }

bool isDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

namespace {

// The decimal read as a double rounded toward `mode` (FE_DOWNWARD, FE_UPWARD).
double readToward(const std::string& text, int mode) {
  const int saved = std::fegetround();
  std::fesetround(mode);
  const double value = std::strtod(text.c_str(), nullptr);
  std::fesetround(saved);
  return value;
}

// Whether `value` lies halfway between two neighbours of 24 significant bits.
bool isHalfway(double value) {
  int exponent = 0;
  const double scaled = std::ldexp(std::frexp(value, &exponent), 25);
  return scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0;
}

}  // namespace

// Within the host float's normal range strtof rounds correctly. Below it the
// decimal is read as a double and rounded again, which goes wrong only when
// that double is halfway between two single values and the decimal is not:
// then the doubles just below and just above the decimal say which side of
// the halfway point it lies on.
std::optional<Single> readDecimal(std::string_view text) {
  const std::string terminated(text);
  const double wide = std::strtod(terminated.c_str(), nullptr);
  if (!(std::fabs(wide) <= Single::kLargest)) return std::nullopt;
  if (std::fabs(wide) >= 0x1p-125) return Single::fromDouble(std::strtof(terminated.c_str(), nullptr));
  const double below = readToward(terminated, FE_DOWNWARD);
  const double above = readToward(terminated, FE_UPWARD);
  if (below == above) return Single::fromDouble(wide);  // the decimal is this double
  return Single::fromDouble(isHalfway(below) ? above : below);
}

std::optional<Single> readLaunchValue(const LaunchValue& value, std::string_view text, std::string& error) {
  const std::string name(value.option);
  if (!isDecimal(text)) {
    error = name + ": " + quotedText(text) + " is not a number, expected " + rangeText(value);
    return std::nullopt;
  }
  const std::optional<Single> read = readDecimal(text);
  if (!read || !inRange(value, *read)) {
    error = name + ": " + shownText(text) + " is out of range, expected " + rangeText(value);
    return std::nullopt;
  }
  return read;
}

}  // namespace boomerang
