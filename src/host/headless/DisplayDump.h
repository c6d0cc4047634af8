// The display as plain text, for golden files and the --dump option.
//
// Text screen:
//   mode text / width W / cursor ROW COLUMN visible|hidden / text,
//   25 lines of W characters (codes 32-126 as themselves, others "?"),
//   attributes, 25 lines of W two-digit upper-case hex attributes, end.
// Graphics screen:
//   mode graphics / background B / palette P / cursor ROW COLUMN
//   visible|hidden / pixels, 200 lines of 320 digits 0-3, end.
#pragma once

#include <string>

#include "console/Display.h"

namespace boomerang {

std::string dumpDisplay(const Display& display);

}  // namespace boomerang
