// The output formats' search for the shortest decimal (formats/NumberText.h),
// with the readers of the menu and of the options as its test.
#include "host/common/ShortestDecimal.h"

#include <string>
#include <string_view>

#include "console/NumberReader.h"
#include "formats/NumberText.h"
#include "host/common/LaunchValue.h"

namespace boomerang {

std::string shortestMenuDecimal(Single value) {
  return shortestReadingBack(value.toDouble(), [value](std::string_view text) {
    const NumberReading reading = readNumber(text);
    return reading.status == NumberReading::Status::Number && reading.value == value && readDecimal(text) == value;
  });
}

}  // namespace boomerang
