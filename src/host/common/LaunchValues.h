// The five launch values as command-line options (--velocity, --aim, --tilt,
// --lay-down, --view-angle): their ranges, and decimal text read into them
// the way every tool reads them, so that a value given to one tool flies the
// same throw in another and at the menu.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Single.h"
#include "flight/FlightParameters.h"

namespace boomerang {

struct LaunchValue {
  std::string_view option;  // "--velocity"
  Single FlightParameters::*field;
  double lowest, highest;   // both accepted
  std::string_view meaning; // wrapped for a help text indented by 6
};

std::span<const LaunchValue> launchValues();
const LaunchValue* findLaunchValue(std::string_view option);

// "a number from 0 to 50"
std::string launchValueRange(const LaunchValue& value);

// A plain decimal: optional sign, digits with at most one point, optional exponent.
bool isDecimal(std::string_view text);

// A decimal rounded once to the nearest single-precision value; nullopt when
// it is beyond the single-precision range.
std::optional<Single> readDecimal(std::string_view text);

// `text` as the value of `value`, or nullopt with `error` saying why, e.g.
// "--aim: 50 is out of range, expected a number from 0 to 45".
std::optional<Single> readLaunchValue(const LaunchValue& value, std::string_view text, std::string& error);

}  // namespace boomerang
