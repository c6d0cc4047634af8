// Text from the user echoed into a message: control characters shown as
// escapes, so that a name holding an escape sequence cannot change the
// terminal that shows the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace boomerang {

// Control characters (below 32, 127, and U+0080 to U+009F) and bytes that are
// no UTF-8 become "\xNN"; every other character, non-ASCII letters included,
// is kept as it is.
std::string escapeControls(std::string_view text);

// The longest piece of user text that a message repeats; longer text is cut
// there and ends in "...". File names may be longer.
inline constexpr std::size_t kShownLength = 64;
inline constexpr std::size_t kShownPathLength = 256;

// `text` for a message: control characters escaped (see escapeControls), and
// cut after `most` bytes (on a character boundary) with "..." when longer.
std::string shownText(std::string_view text, std::size_t most = kShownLength);
// The same in double quotes.
std::string quotedText(std::string_view text, std::size_t most = kShownLength);

}  // namespace boomerang
