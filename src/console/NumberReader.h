// Reading a typed line as one number: blanks anywhere, &H and &O integers,
// decimal digits read exactly and converted with one rounding.
#pragma once

#include <string_view>

#include "console/Single.h"

namespace boomerang {

struct NumberReading {
  enum class Status { Number, NotANumber, TooLarge };
  Status status = Status::Number;
  Single value;  // for Status::Number
};

// A line that holds exactly one number (and blanks) gives Status::Number.
NumberReading readNumber(std::string_view line);

}  // namespace boomerang
