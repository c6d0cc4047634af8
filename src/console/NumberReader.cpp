// Placeholder until the number reader lands.
#include "console/NumberReader.h"

namespace boomerang {

NumberReading readNumber(std::string_view) { return {}; }

}  // namespace boomerang
