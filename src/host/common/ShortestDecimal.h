// The shortest decimal that reads back as exactly the given single value,
// both at the menu's number entry and by the launch values' reader of the
// command line and the page's links, so that typing it at the menu, giving it
// to an option or carrying it in a link flies that very throw.
#pragma once

#include <string>

#include "console/Single.h"

namespace boomerang {

// Plain notation with a leading zero ("0.5", "32", "12.25"); exponent
// notation ("1.5e-7") only for magnitudes below 1e-5.
std::string shortestMenuDecimal(Single value);

}  // namespace boomerang
