// The readout's lines as front-ends lay them out: wrapped at blanks, counted
// in characters, not bytes.
#include "host/common/ReadoutText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace boomerang {
namespace {

// Each row gives a text, a width in columns and the pieces expected from wrapText. Filling a line
// greedily would fail it. At 18 columns "Closest return 1.2" fits exactly, yet the break comes
// before the figure. At 15, "5.4 m away at" would fit with 13 columns, yet "at" moves down to stay
// with "7.3 s".
TEST(ReadoutText, WrapsAtBlanksAndCutsOnlyWordsTooLong) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::vector<std::string> pieces;
  };
  // The first three rows sit around one edge: "Flight time 7.4 s" is 17 columns, so it stays whole
  // at 20 and 17 and breaks at 16. The last two fix the odd inputs: a double blank gives no empty
  // piece, and an empty text gives one empty piece rather than none.
  const std::vector<Case> cases = {
      {"Flight time 7.4 s", 20, {"Flight time 7.4 s"}},
      {"Flight time 7.4 s", 17, {"Flight time 7.4 s"}},
      // A figure keeps its unit, and two figures joined by "at" stay together
      // while the width allows; a narrower width gives up the looser bond first.
      {"Flight time 7.4 s", 16, {"Flight time", "7.4 s"}},
      {"Closest return 1.2 m at 6.6 s", 18, {"Closest return", "1.2 m at 6.6 s"}},
      {"Closest return 1.2 m at 6.6 s", 10, {"Closest", "return", "1.2 m at", "6.6 s"}},
      {"Velocity 32 m/s", 9, {"Velocity", "32 m/s"}},
      {"Touch-down 5.4 m away at 7.3 s", 15, {"Touch-down", "5.4 m away", "at 7.3 s"}},
      {"Highest 7.8 m at 1.2 s", 3, {"Hig", "hes", "t", "7.8", "m", "at", "1.2", "s"}},
      {"Aim 15\u00b0 Tilt 10\u00b0", 7, {"Aim 15\u00b0", "Tilt", "10\u00b0"}},  // the degree sign is one column
      {"Touch-down", 4, {"Touc", "h-do", "wn"}},
      {"a  b", 1, {"a", "b"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapText(c.text, c.columns), c.pieces) << c.text << " in " << c.columns;
  }
  // Eight characters but nine bytes, as the degree sign takes two in UTF-8; counting bytes would
  // give 9.
  EXPECT_EQ(textColumns("View 30\u00b0"), 8U);
  // Takes one character of each UTF-8 length, from one byte to four: ten bytes in, four code
  // points out.
  EXPECT_EQ(codePoints("A\u00b0\u2665\U0001F600"), (std::u32string{U'A', 0xB0, 0x2665, 0x1F600}));
  EXPECT_EQ(codePoints("a\xC2"), (std::u32string{U'a', 0xFFFD}));       // cut short
  EXPECT_EQ(codePoints("\xB0x"), (std::u32string{0xFFFD, U'x'}));       // a stray continuation byte
}

// The split goes by place: of the six lines the first five are launch values, and what follows
// them is the flight.
TEST(ReadoutText, SplitsTheLaunchValuesFromTheFlight) {
  FlightReport report;
  report.lines = {"Velocity 32 m/s", "Aim 15", "Tilt 10", "Lay-down 7", "View 30", "Time 0.0 s"};
  report.verdict = "Abandoned at 0.0 s";
  const ReadoutText text = readoutText(report);
  EXPECT_EQ(text.launch.size(), 5U);
  EXPECT_EQ(text.flight, std::vector<std::string>{"Time 0.0 s"});
  EXPECT_EQ(text.verdict, "Abandoned at 0.0 s");
  EXPECT_TRUE(ReadoutText{}.empty());
}

TEST(ReadoutText, AtTheMenuTheValuesAreTheMenusAndTheFlightIsTheLastThrows) {
  // The order is velocity, aim, tilt, lay-down, view. These figures differ from the last throw's
  // 32 and 15 below, so a value taken from the wrong source shows up.
  const std::array<Single, 5> menu = {Single(40), Single(20), Single(10), Single(7), Single(30)};
  const ReadoutText before = menuReadoutText(menu, nullptr);
  EXPECT_EQ(before.launch.front(), "Velocity 40 m/s");
  EXPECT_FALSE(before.heading);
  EXPECT_TRUE(before.flight.empty());
  EXPECT_FALSE(before.verdict);

  FlightReport last;
  last.phase = FlightReport::Phase::Landed;
  last.lines = {"Velocity 32 m/s", "Aim 15\u00b0", "Tilt 10\u00b0", "Lay-down 7\u00b0", "View 30\u00b0", "Flight time 7.4 s"};
  last.verdict = "Came back to 1.2 m at 6.6 s";
  // The menu's 40 and 20 stay in the launch lines, while the throw's own five values are folded
  // into the heading and its remaining line becomes the flight.
  const ReadoutText after = menuReadoutText(menu, &last);
  EXPECT_EQ(after.launch.front(), "Velocity 40 m/s");
  EXPECT_EQ(after.launch[1], "Aim 20\u00b0");
  EXPECT_EQ(after.heading, "Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0");
  EXPECT_EQ(after.flight, std::vector<std::string>{"Flight time 7.4 s"});
  EXPECT_EQ(after.verdict, "Came back to 1.2 m at 6.6 s");
  EXPECT_EQ(readoutTextJson(after),
            "{\"launch\":[\"Velocity 40 m/s\",\"Aim 20\u00b0\",\"Tilt 10\u00b0\",\"Lay-down 7\u00b0\",\"View 30\u00b0\"],"
            "\"heading\":\"Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0\","
            "\"flight\":[\"Flight time 7.4 s\"],\"verdict\":\"Came back to 1.2 m at 6.6 s\",\"finished\":true}");

  // A flight still in the air is no last throw yet.
  last.phase = FlightReport::Phase::Flying;
  // The phase alone has changed since the checks above, so it is what withholds the heading.
  EXPECT_FALSE(menuReadoutText(menu, &last).heading);
}

}  // namespace
}  // namespace boomerang
