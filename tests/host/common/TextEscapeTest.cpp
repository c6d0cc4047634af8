// Control characters in echoed user text come out escaped; letters stay.
#include "host/common/TextEscape.h"

#include <gtest/gtest.h>

namespace boomerang {
namespace {

TEST(TextEscape, EscapesControlsAndBrokenBytesButKeepsLetters) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case c : {
           Case{"plain name.png", "plain name.png"},
           Case{"\x1b[2J", "\\x1b[2J"},
           Case{"a\tb\r\nc\x7f", "a\\x09b\\x0d\\x0ac\\x7f"},
           Case{"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\xaa\x83", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\xaa\x83"},
           Case{"\xc2\x9b" "2J", "\\xc2\\x9b2J"},      // the one-character CSI
           Case{"\xc2\xa0", "\xc2\xa0"},              // no-break space, the first character after the C1 block
           Case{"\xff\xfe", "\\xff\\xfe"},
           Case{"\xe2\x82", "\\xe2\\x82"},            // cut short
           Case{"\xc0\x9b", "\\xc0\\x9b"},            // overlong
           Case{"\xed\xa0\x80", "\\xed\\xa0\\x80"},   // a surrogate
       }) {
    EXPECT_EQ(escapeControls(c.text), c.shown) << c.text;
  }
  EXPECT_EQ(escapeControls(std::string_view("a\0b", 3)), "a\\x00b");
}

}  // namespace
}  // namespace boomerang
