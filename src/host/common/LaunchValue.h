// The launch values as command-line options (--velocity, --aim, --tilt,
// --lay-down, --view-angle): their ranges, and decimal text read into them
// the same way by every tool and by the program, so that a value given to
// one flies the same throw in another and at the menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Single.h"
#include "flight/FlightParameters.h"

namespace boomerang {

struct LaunchValue {
  std::string_view name;   // the option, "--velocity"
  std::string_view field;  // the field's name, "velocity", as in a table's column
  Single FlightParameters::*member;
  double lowest, highest;  // both accepted
  std::string_view meaning = {};  // wrapped for a help text indented by 6
};

inline constexpr LaunchValue kLaunchValues[] = {
    {"--velocity", "velocity", &FlightParameters::velocity, 0, 50, "speed at launch, in metres per second"},
    {"--aim", "aim", &FlightParameters::aim, 0, 45, "elevation of the throw above the horizon, in degrees"},
    {"--tilt", "tilt", &FlightParameters::tilt, 0, 45,
     "elevation at launch of the sideways axis of the plane of travel, in\n"
     "      degrees; 0 keeps it level (the boomerang is launched vertically)"},
    {"--lay-down", "layDown", &FlightParameters::layDown, 0, 50,
     "the angle, in degrees, that splits the turn between turning the direction\n"
     "      of travel and laying the boomerang over; the larger, the faster it lies\n"
     "      over"},
    {"--view-angle", "viewAngle", &FlightParameters::viewAngle, 0, 90,
     "elevation of the viewpoint of the 3D views, in degrees; it does not change\n"
     "      the flight"},
};

// The four values that shape the flight (the view angle only moves the
// viewpoint), in the menu's order.
inline constexpr LaunchValue kThrowValues[] = {kLaunchValues[0], kLaunchValues[1], kLaunchValues[2], kLaunchValues[3]};

// The value whose option is `name`, or nullptr.
const LaunchValue* findLaunchValue(std::string_view name);

// "a number from 0 to 50"
std::string rangeText(const LaunchValue& value);

// A plain decimal: optional sign, digits with at most one point, optional exponent.
bool isDecimal(std::string_view text);

// A plain decimal rounded once to the nearest single-precision value;
// nullopt when it is beyond the single-precision range.
std::optional<Single> readDecimal(std::string_view text);

// `text` as the value of `value`, or nullopt with `error` saying why, with
// the text escaped: "--aim: 50 is out of range, expected a number from 0 to 45".
std::optional<Single> readLaunchValue(const LaunchValue& value, std::string_view text, std::string& error);

}  // namespace boomerang
