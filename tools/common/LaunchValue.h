// Launch values as the tools take them on the command line: plain decimals
// rounded once to the nearest single value, each within its accepted range.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Single.h"
#include "flight/FlightParameters.h"

namespace boomerang {

struct LaunchValue {
  std::string_view name;  // the option, "--velocity"
  std::string_view field; // the column, "velocity"
  Single FlightParameters::*member;
  double lowest, highest;
};

// The four values of a throw, in the order of a grid's nesting.
inline constexpr LaunchValue kThrowValues[] = {
    {"--velocity", "velocity", &FlightParameters::velocity, 0, 50},
    {"--aim", "aim", &FlightParameters::aim, 0, 45},
    {"--tilt", "tilt", &FlightParameters::tilt, 0, 45},
    {"--lay-down", "layDown", &FlightParameters::layDown, 0, 50},
};

// "a number from 0 to 50"
std::string rangeText(const LaunchValue& value);

// A plain decimal: optional sign, digits with at most one point, optional exponent.
bool isDecimal(std::string_view text);

// The decimal rounded once to the nearest single value; nullopt beyond the
// single range. `text` is a plain decimal.
std::optional<Single> readDecimal(const std::string& text);

}  // namespace boomerang
