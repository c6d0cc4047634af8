// Launch values from text.
#include "host/common/LaunchValue.h"

#include <algorithm>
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

// Within the host float's normal range strtof rounds correctly; below it the
// double reading is near enough to round from.
std::optional<Single> readDecimal(std::string_view text) {
  const std::string terminated(text);
  const double wide = std::strtod(terminated.c_str(), nullptr);
  if (!(std::fabs(wide) <= Single::kLargest)) return std::nullopt;
  if (std::fabs(wide) < 0x1p-125) return Single::fromDouble(wide);
  return Single::fromDouble(std::strtof(terminated.c_str(), nullptr));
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
