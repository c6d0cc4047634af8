// Placeholder until the line editor lands.
#include "console/NumberEntry.h"

namespace boomerang {

Single enterNumber(Console&, std::string_view) { return 0; }

}  // namespace boomerang
