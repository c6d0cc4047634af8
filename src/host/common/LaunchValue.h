// The launch values (flight/LaunchValues.h) as command-line options
// (--velocity, --aim, --tilt, --lay-down, --view-angle): decimal text read
// into them the same way by every tool and by the program, so that a value
// given to one flies the same throw in another and at the menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Single.h"
#include "flight/LaunchValues.h"

namespace boomerang {

// The value whose option is `option`, or nullptr.
const LaunchValue* findLaunchValue(std::string_view option);

// "a number from 0 to 50"
std::string rangeText(const LaunchValue& value);

// Whether `number` lies in the value's range, both ends included.
bool inRange(const LaunchValue& value, Single number);

// A plain decimal: optional sign, digits with at most one point, optional exponent.
bool isDecimal(std::string_view text);

// A plain decimal, of any length, rounded once to the nearest
// single-precision value (below the smallest one, to 0 or to it); nullopt
// when it is beyond the single-precision range.
std::optional<Single> readDecimal(std::string_view text);

// `text` as the value of `value`, or nullopt with `error` saying why, with
// the text escaped and cut short: "--aim: 50 is out of range, expected a
// number from 0 to 45".
std::optional<Single> readLaunchValue(const LaunchValue& value, std::string_view text, std::string& error);

}  // namespace boomerang
