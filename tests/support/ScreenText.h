// Reading the text screen back in tests.
#pragma once

#include <string>

#include "console/Display.h"

namespace boomerang::testing {

// All `width` characters of a text row.
inline std::string rowCells(const Display& d, int row) {
  std::string text;
  for (int column = 1; column <= d.width; ++column) text += static_cast<char>(d.cell(row, column).character);
  return text;
}

// A text row without its trailing blanks.
inline std::string rowText(const Display& d, int row) {
  std::string text = rowCells(d, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace boomerang::testing
