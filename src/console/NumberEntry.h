// Number entry: the prompt, the line editor and the reading of the line,
// asking again with "?Redo from start" until the line holds one number.
#pragma once

#include <string_view>

#include "console/Console.h"
#include "console/Single.h"

namespace boomerang {

// Prints the prompt and "? " at the cursor, lets the user edit one line and
// returns its number; the cursor is left in column 1 below the accepted line.
// Ctrl-C or Ctrl-Break ends the program after "*Break*".
Single enterNumber(Console& console, std::string_view prompt);

}  // namespace boomerang
