// Reading launch values the way the trace tool does.
#include "common/LaunchValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace boomerang {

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
std::optional<Single> readDecimal(const std::string& text) {
  const double wide = std::strtod(text.c_str(), nullptr);
  if (!(std::fabs(wide) <= Single::kLargest)) return std::nullopt;
  if (std::fabs(wide) < 0x1p-125) return Single::fromDouble(wide);
  return Single::fromDouble(std::strtof(text.c_str(), nullptr));
}

}  // namespace boomerang
