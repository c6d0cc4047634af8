// The display dump format on small display fixtures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/headless/DisplayDump.h"

namespace boomerang {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST(DisplayDump, WritesTheTextScreenCharactersAndAttributes) {
  Display d;
  d.width = 80;
  d.cursorRow = 9;
  d.cursorColumn = 45;
  d.cursorVisible = true;
  d.cell(1, 1) = {'H', 0x17};
  d.cell(1, 2) = {'i', 0x9E};
  d.cell(1, 3) = {1, 0x07};     // a control code
  d.cell(1, 80) = {200, 0x70};  // beyond ASCII
  d.cell(25, 80) = {'~', 0xFF};
  const std::string dump = dumpDisplay(d);
  ASSERT_EQ(dump.back(), '\n');
  const auto lines = linesOf(dump);
  ASSERT_EQ(lines.size(), 4U + 25 + 1 + 25 + 1);
  EXPECT_EQ(lines[0], "mode text");
  EXPECT_EQ(lines[1], "width 80");
  EXPECT_EQ(lines[2], "cursor 9 45 visible");
  EXPECT_EQ(lines[3], "text");
  EXPECT_EQ(lines[4], "Hi?" + std::string(76, ' ') + "?");
  EXPECT_EQ(lines[5], std::string(80, ' '));
  EXPECT_EQ(lines[28], std::string(79, ' ') + "~");
  EXPECT_EQ(lines[29], "attributes");
  // Column 3 was given 07, the same as an untouched cell, so the run of 77 covers columns 3 to 79.
  EXPECT_EQ(lines[30], "179E" + repeat("07", 77) + "70");
  EXPECT_EQ(lines[54], repeat("07", 79) + "FF");
  EXPECT_EQ(lines[55], "end");
}

TEST(DisplayDump, WritesOnlyTheFortyColumnsOfANarrowScreen) {
  Display d;
  d.width = 40;
  d.cell(2, 40) = {'Z', 0x1F};
  d.cell(2, 41) = {'Q', 0x1F};  // left over from a wider screen, not shown
  const auto lines = linesOf(dumpDisplay(d));
  EXPECT_EQ(lines[1], "width 40");
  EXPECT_EQ(lines[2], "cursor 1 1 hidden");
  EXPECT_EQ(lines[5], std::string(39, ' ') + "Z");
  EXPECT_EQ(lines[31], repeat("07", 39) + "1F");
}

TEST(DisplayDump, WritesTheGraphicsScreenPixelByPixel) {
  Display d;
  d.screenKind = ScreenKind::Graphics;
  d.width = 40;
  d.graphicsBackground = 1;
  d.palette = 3;
  d.cursorRow = 6;
  d.cursorColumn = 1;
  d.pixel(0, 0) = 1;
  d.pixel(1, 0) = 2;
  d.pixel(319, 0) = 3;
  d.pixel(160, 199) = 3;
  const auto lines = linesOf(dumpDisplay(d));
  ASSERT_EQ(lines.size(), 5U + 200 + 1);
  EXPECT_EQ(lines[0], "mode graphics");
  EXPECT_EQ(lines[1], "background 1");
  EXPECT_EQ(lines[2], "palette 3");
  EXPECT_EQ(lines[3], "cursor 6 1 hidden");
  EXPECT_EQ(lines[4], "pixels");
  EXPECT_EQ(lines[5], "12" + std::string(317, '0') + "3");
  EXPECT_EQ(lines[6], std::string(320, '0'));
  EXPECT_EQ(lines[204], std::string(160, '0') + "3" + std::string(159, '0'));
  EXPECT_EQ(lines[205], "end");
}

}  // namespace
}  // namespace boomerang
