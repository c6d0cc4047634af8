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

TEST(TextEscape, LongTextIsCutShortAfterEscaping) {
  EXPECT_EQ(shownText("30"), "30");
  EXPECT_EQ(shownText("\x1b[2J"), "\\x1b[2J");
  const std::string longest(kShownLength, '7');
  EXPECT_EQ(shownText(longest), longest);
  EXPECT_EQ(shownText(longest + "7"), longest + "...");
  EXPECT_EQ(shownText(std::string(100'000, '1')).size(), kShownLength + 3);
  // A cut never splits a character: "é" is two bytes across the limit.
  const std::string accented = std::string(kShownLength - 1, 'a') + "\xc3\xa9" + "z";
  EXPECT_EQ(shownText(accented), std::string(kShownLength - 1, 'a') + "...");
  // Escapes come after the cut, so a control character at the end is whole.
  EXPECT_EQ(shownText(std::string(kShownLength - 1, 'a') + "\x1b" + "tail"),
            std::string(kShownLength - 1, 'a') + "\\x1b...");
  EXPECT_EQ(quotedText("a\tb"), "\"a\\x09b\"");
  EXPECT_EQ(shownText(std::string(300, 'p'), kShownPathLength).size(), kShownPathLength + 3);
}

}  // namespace
}  // namespace boomerang
