// The graphics screen: lines pixel by pixel, clamping, points, rounding, text
// cells and scrolling.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "support/FakeHost.h"

namespace boomerang {
namespace {

using Points = std::set<std::pair<int, int>>;

// Draws on the 320 by 200 graphics screen and reads the pixels back. SetUp selects that screen and
// its colours before each test, since drawing on the text screen throws. lit() collects the
// coordinates of the pixels that are not background, so a whole picture can be compared with an
// expected set. The text tests use the same console, because on this screen characters and
// scrolling change pixels too.
class GraphicsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.graphics.selectGraphicsScreen();
    console.graphics.setBackgroundAndPalette(1, 3);
  }
  // Colours are not kept: a test that cares about them reads pixel() directly.
  Points lit() const {
    Points points;
    for (int y = 0; y < kGraphicsHeight; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) {
        if (console.display.pixel(x, y) != 0) points.insert({x, y});
      }
    }
    return points;
  }
  testing::FakeHost host;
  Console console{host};
  // A reference into the console, so it has to be declared after it.
  GraphicsScreen& g = console.graphics;
};

TEST_F(GraphicsScreenTest, LinesSetExactlyTheSteppedPixels) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  // A line steps along its longer side and moves sideways at the halfway point. From (0,0) to
  // (4,1) row 1 begins at x = 2; drawn backwards, row 0 is already reached at x = 2, so the middle
  // pixel differs. From (10,10) to (11,14) the longer side is y, and x changes at y = 12.
  const std::vector<Case> cases = {
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},  // the direction shows
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {7, 7, 7, 7, {{7, 7}}},
      {10, 10, 11, 14, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {11, 14}}},
      {-10, 50, 2, 50, {{0, 50}, {1, 50}, {2, 50}}},  // clamped, not cut
  };
  for (const Case& c : cases) {
    // Clears the previous case's line, which lit() would otherwise count as well.
    console.display.pixels.fill(0);
    g.drawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(lit(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsScreenTest, FullRowsAndColumnsAndEdgeRuns) {
  g.drawLine(0, 100, 319, 100);
  g.drawLine(160, 0, 160, 199);
  // The row and the column share the pixel (160,100), which the set holds once.
  EXPECT_EQ(lit().size(), 320U + 200U - 1U);
  console.display.pixels.fill(0);
  g.drawLine(100, -30, 200, -5);  // both ends clamp to row 0
  Points expected;
  for (int x = 100; x <= 200; ++x) expected.insert({x, 0});
  EXPECT_EQ(lit(), expected);
}

// The lines share the pixel (5,6). The second is drawn without a colour and replaces the 2 there
// with 3.
TEST_F(GraphicsScreenTest, LinesUseTheirColourAndDefaultToThree) {
  g.drawLine(5, 5, 5, 6, 2);
  g.drawLine(5, 6, 5, 7);
  EXPECT_EQ(console.display.pixel(5, 5), 2);
  EXPECT_EQ(console.display.pixel(5, 6), 3);
  EXPECT_EQ(console.display.pixel(5, 7), 3);
}

// A point is not moved to the edge the way the end of a line is. The last call uses the bottom
// right corner, the furthest position that still counts.
TEST_F(GraphicsScreenTest, PointsOffTheScreenAreDropped) {
  g.setPixel(320, 5);
  g.setPixel(-1, 5);
  g.setPixel(10, 200);
  EXPECT_TRUE(lit().empty());
  g.setPixel(319, 199, 2);
  EXPECT_EQ(console.display.pixel(319, 199), 2);
}

TEST_F(GraphicsScreenTest, DrawingOnTheTextScreenIsAnIllegalFunctionCall) {
  console.text.selectTextScreen();
  EXPECT_THROW(g.drawLine(0, 0, 1, 1), Fault);
  EXPECT_THROW(g.setPixel(0, 0), Fault);
}

// The result has to fit a signed 16-bit integer after rounding, not before: 32767.4 becomes 32767
// and passes, while 32767.5 would become 32768 and overflows. At the lower end -32768.5 would
// round to -32769.
TEST(RoundCoordinateTest, HalvesGoAwayFromZero) {
  const std::vector<std::pair<float, int>> cases = {
      {2.5F, 3}, {-2.5F, -3}, {0.49F, 0}, {-0.49F, 0}, {0.5F, 1}, {-0.5F, -1}, {182.49F, 182}, {32767.4F, 32767},
      {-32768.0F, -32768}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(roundCoordinate(value), expected) << value;
  for (const float beyond : {32767.5F, 40000.0F, -32768.5F, 1e30F}) {
    try {
      roundCoordinate(beyond);
      FAIL() << beyond;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind, FaultKind::Overflow);
    }
  }
}

// Each character cell is 8 by 8 pixels, so "V=" covers x 0 to 15 and y 0 to 7, with the line at y
// = 3 running through it.
TEST_F(GraphicsScreenTest, ALabelWipesTheLineInsideItsCells) {
  g.drawLine(0, 3, 319, 3);  // through text row 1
  console.text.printText("V=");
  for (int x = 0; x < 16; ++x) EXPECT_NE(console.display.pixel(x, 3), 2) << x;
  // Inside the two cells only glyph pixels remain; beyond them the line is whole.
  int lineLeft = 0;
  for (int x = 0; x < 16; ++x) lineLeft += console.display.pixel(x, 3) == 3 ? 1 : 0;
  // If the text only added pixels, all 16 would still be lit; a lower count shows that the cell
  // background was written too.
  EXPECT_LT(lineLeft, 16);
  for (int x = 16; x < 320; ++x) EXPECT_EQ(console.display.pixel(x, 3), 3) << x;
}

// A new line on row 24 scrolls the text rows 1 to 24 by one cell, which is 8 pixel rows: y = 8
// goes to 0 and 191 to 183. The freed row 24 (y 184 to 191) is blanked, and row 25 from y = 192 is
// left alone.
TEST_F(GraphicsScreenTest, ScrollingMovesPixelRows8To191UpAndKeepsTheBottomRow) {
  g.setPixel(0, 8);     // text row 2
  g.setPixel(1, 191);   // text row 24
  g.setPixel(2, 195);   // text row 25
  console.text.moveCursor(24, 1);
  console.text.newLine();
  EXPECT_EQ(console.display.pixel(0, 0), 3);
  EXPECT_EQ(console.display.pixel(1, 183), 3);
  EXPECT_EQ(console.display.pixel(1, 191), 0);
  EXPECT_EQ(console.display.pixel(2, 195), 3);
  EXPECT_EQ(console.display.pixel(0, 8), 0);
}

// The first checks describe the state SetUp leaves. The second colour call then replaces all four
// colours without the screen being selected again.
TEST_F(GraphicsScreenTest, SelectingShowsABlank40ColumnScreenWithTheCursorHome) {
  EXPECT_EQ(console.display.width, 40);
  EXPECT_EQ(console.display.cursorRow, 1);
  EXPECT_EQ(console.display.cursorColumn, 1);
  EXPECT_EQ(graphicsColourNumbers(console.display), (std::array<int, 4>{1, 3, 5, 7}));
  console.graphics.setBackgroundAndPalette(9, 2);
  EXPECT_EQ(graphicsColourNumbers(console.display), (std::array<int, 4>{9, 10, 12, 14}));
}

}  // namespace
}  // namespace boomerang
