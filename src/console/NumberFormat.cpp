// Placeholder until the exact display format lands.
#include <cstdio>

#include "console/Console.h"

namespace boomerang {

std::string formatNumber(Single value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%.7g", value < Single(0) ? "" : " ", value.toDouble());
  return buffer;
}

}  // namespace boomerang
