// A link to the page that starts the program with a throw's launch values on
// its menu: BASE#velocity=28.5&aim=20&tilt=10&lay-down=7, the names those of
// the program's options, each value the shortest decimal that reads back as
// the same single value.
#pragma once

#include <string>
#include <string_view>

#include "flight/FlightParameters.h"

namespace boomerang {

std::string throwLink(std::string_view base, const FlightParameters& parameters);

// Why `base` cannot start a link ("it already has a # part"), or empty.
std::string linkBaseProblem(std::string_view base);

}  // namespace boomerang
