// Text from the user echoed into a message: control characters shown as
// escapes, so that a name holding an escape sequence cannot change the
// terminal that shows the message.
#pragma once

#include <string>
#include <string_view>

namespace boomerang {

// Control characters (below 32, 127, and U+0080 to U+009F) and bytes that are
// no UTF-8 become "\xNN"; every other character, non-ASCII letters included,
// is kept as it is.
std::string escapeControls(std::string_view text);

}  // namespace boomerang
