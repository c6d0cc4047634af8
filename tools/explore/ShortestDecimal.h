// The shortest decimal that the menu's number entry reads back as exactly the
// given single value, so that typing it at the menu flies that very throw.
#pragma once

#include <string>

#include "console/Single.h"

namespace boomerang {

// Plain notation with a leading zero ("0.5", "32", "12.25"); exponent
// notation ("1.5e-07") only for magnitudes below 1e-5.
std::string shortestMenuDecimal(Single value);

}  // namespace boomerang
