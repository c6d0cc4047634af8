// The readout's lines as front-ends lay them out: wrapped at blanks, counted
// in characters, not bytes.
#include "host/common/ReadoutText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boomerang {
namespace {

TEST(ReadoutText, WrapsAtBlanksAndCutsOnlyWordsTooLong) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::vector<std::string> pieces;
  };
  // The first text is exactly 17 characters long: it fits in 17 columns, and at 16 the last word
  // moves down. A hyphen is no place to break, a run of blanks disappears at a break, and empty
  // text still gives one empty piece.
  const std::vector<Case> cases = {
      {"Flight time 7.4 s", 20, {"Flight time 7.4 s"}},
      {"Flight time 7.4 s", 17, {"Flight time 7.4 s"}},
      {"Flight time 7.4 s", 16, {"Flight time 7.4", "s"}},
      {"Closest return 1.2 m at 6.6 s", 18, {"Closest return 1.2", "m at 6.6 s"}},
      {"Aim 15\u00b0 Tilt 10\u00b0", 7, {"Aim 15\u00b0", "Tilt", "10\u00b0"}},  // the degree sign is one column
      {"Touch-down", 4, {"Touc", "h-do", "wn"}},
      {"a  b", 1, {"a", "b"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.columns), c.pieces) << c.text << " in " << c.columns;
  }
  // Eight columns but nine bytes, since the degree sign takes two in UTF-8.
  EXPECT_EQ(textColumns("View 30\u00b0"), 8U);
  EXPECT_EQ(codePoints("A\u00b0\u2665\U0001F600"), (std::u32string{U'A', 0xB0, 0x2665, 0x1F600}));
  // Bytes that are not valid UTF-8 become U+FFFD, and the good characters beside them are kept.
  EXPECT_EQ(codePoints("a\xC2"), (std::u32string{U'a', 0xFFFD}));       // cut short
  EXPECT_EQ(codePoints("\xB0x"), (std::u32string{0xFFFD, U'x'}));       // a stray continuation byte
}

TEST(ReadoutText, SplitsTheLaunchValuesFromTheFlight) {
  FlightReport report;
  // Five launch lines come first and one flight line follows; the split must fall between them
  // with the order kept.
  report.lines = {"Velocity 32 m/s", "Aim 15", "Tilt 10", "Lay-down 7", "View 30", "Time 0.0 s"};
  report.verdict = "Abandoned at 0.0 s";
  const ReadoutText text = readoutText(report);
  EXPECT_EQ(text.launch.size(), 5U);
  EXPECT_EQ(text.flight, std::vector<std::string>{"Time 0.0 s"});
  EXPECT_EQ(text.verdict, "Abandoned at 0.0 s");
  EXPECT_TRUE(ReadoutText{}.empty());
}

}  // namespace
}  // namespace boomerang
