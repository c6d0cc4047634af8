// Launch values from text.
#include "host/common/LaunchValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/common/TextEscape.h"

namespace boomerang {

const LaunchValue* findLaunchValue(std::string_view name) {
  const auto* found = std::find_if(std::begin(kLaunchValues), std::end(kLaunchValues),
                                   [&](const LaunchValue& v) { return v.name == name; });
  return found == std::end(kLaunchValues) ? nullptr : found;
}

std::string rangeText(const LaunchValue& value) {
  char text[64];
  std::snprintf(text, sizeof text, "a number from %g to %g", value.lowest, value.highest);
  return text;
}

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
  const std::string name(value.name);
  if (!isDecimal(text)) {
    error = name + ": \"" + escapeControls(text) + "\" is not a number, expected " + rangeText(value);
    return std::nullopt;
  }
  const std::optional<Single> read = readDecimal(text);
  if (!read || read->toDouble() < value.lowest || read->toDouble() > value.highest) {
    error = name + ": " + escapeControls(text) + " is out of range, expected " + rangeText(value);
    return std::nullopt;
  }
  return read;
}

}  // namespace boomerang
