// Composing terminal frames: the text screen centred, the graphics screen in
// half blocks at full size and in quadrant blocks when scaled down.
#include "host/terminal/TerminalFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "host/common/Cp437.h"

namespace boomerang {
namespace {

Display graphicsDisplay() {
  Display d;
  d.screenKind = ScreenKind::Graphics;
  d.width = 40;
  d.graphicsBackground = 1;
  d.palette = 3;
  return d;
}

std::string rowText(const TerminalFrame& frame, int row) {
  std::string text;
  for (int column = 0; column < frame.columns; ++column) appendUtf8(text, frame.at(row, column).glyph);
  return text;
}

// The cells of the frame that show anything but colour 0 (blue).
int litCells(const TerminalFrame& frame) {
  int lit = 0;
  for (const TerminalCell& cell : frame.cells) lit += !cell.plain && (cell.glyph != U' ' || cell.background != 1);
  return lit;
}

TEST(TerminalFrame, CentresTheTextScreenWithItsGlyphsColoursAndCursor) {
  Display d;
  d.cell(1, 1) = {0x01, 0x17};       // white on blue
  d.cell(25, 80) = {0xC9, 0x9E};     // blinking yellow on blue
  d.cursorVisible = true;
  d.cursorRow = 9;
  d.cursorColumn = 45;
  d.cursorShape = CursorShape::LowerHalf;
  const TerminalFrame frame = composeFrame(d, 100, 30);
  EXPECT_TRUE(frame.at(0, 0).plain);
  EXPECT_EQ(frame.at(2, 10), (TerminalCell{U'\u263A', 7, 1, false, false}));
  EXPECT_EQ(frame.at(26, 89), (TerminalCell{U'\u2554', 14, 1, true, false}));
  EXPECT_TRUE(frame.at(27, 90).plain);
  EXPECT_TRUE(frame.cursorVisible);
  EXPECT_EQ(frame.cursorRow, 2 + 8);
  EXPECT_EQ(frame.cursorColumn, 10 + 44);
  EXPECT_EQ(frame.cursorShape, CursorShape::LowerHalf);

  d.cursorVisible = false;
  EXPECT_FALSE(composeFrame(d, 80, 25).cursorVisible);
}

TEST(TerminalFrame, ATerminalTooSmallShowsWhatItNeeds) {
  Display d;
  d.cell(1, 1) = {'X', 0x17};
  const TerminalFrame frame = composeFrame(d, 60, 20);
  EXPECT_NE(rowText(frame, 10).find("terminal too small: need 80 x 25, have 60 x 20"), std::string::npos);
  EXPECT_FALSE(frame.cursorVisible);
  for (const TerminalCell& cell : frame.cells) EXPECT_TRUE(cell.plain);

  d.width = 40;
  EXPECT_EQ(composeFrame(d, 40, 25).at(0, 0).glyph, U'X');
  EXPECT_NE(rowText(composeFrame(graphicsDisplay(), 60, 10), 5).find("need 40 x 15"), std::string::npos);
}

TEST(TerminalFrame, FullSizeGraphicsPutsTwoPixelsInACell) {
  Display d = graphicsDisplay();
  d.pixel(0, 0) = 3;   // upper pixel white, lower blue
  d.pixel(5, 3) = 2;   // lower pixel magenta
  d.pixel(7, 8) = 3;
  d.pixel(7, 9) = 3;   // both white
  const TerminalFrame frame = composeFrame(d, 330, 110);
  const int top = 5, left = 5;
  EXPECT_EQ(frame.at(top, left), (TerminalCell{U'\u2580', 7, 1, false, false}));
  EXPECT_EQ(frame.at(top + 1, left + 5), (TerminalCell{U'\u2580', 1, 5, false, false}));
  EXPECT_EQ(frame.at(top + 4, left + 7), (TerminalCell{U' ', 7, 7, false, false}));
  EXPECT_EQ(frame.at(top, left + 1), (TerminalCell{U' ', 1, 1, false, false}));
  EXPECT_EQ(litCells(frame), 3);
}

TEST(TerminalFrame, ScaledGraphicsKeepAspectAndThinLines) {
  const GraphicsArea area = graphicsArea(100, 30);
  EXPECT_FALSE(area.halfBlocks);
  EXPECT_EQ(area.columns, 80);  // 4:3 on cells twice as tall as wide
  EXPECT_EQ(area.rows, 30);
  EXPECT_EQ(graphicsArea(80, 25).columns, 66);

  // A one-pixel line in each direction, and a lone magenta point.
  Display d = graphicsDisplay();
  for (int x = 0; x < kGraphicsWidth; ++x) d.pixel(x, 101) = 3;
  for (int y = 0; y < kGraphicsHeight; ++y) d.pixel(161, y) = 3;
  d.pixel(33, 33) = 2;
  const TerminalFrame frame = composeFrame(d, 100, 30);
  int lineCells = 0, magenta = 0;
  for (const TerminalCell& cell : frame.cells) {
    if (cell.plain || cell.glyph == U' ') continue;
    EXPECT_EQ(cell.background, 1);
    lineCells += cell.foreground == 7;
    magenta += cell.foreground == 5;
  }
  // Every cell of the row and of the column that the lines cross shows them.
  EXPECT_EQ(lineCells, 80 + 30 - 1);
  EXPECT_EQ(magenta, 1);
}

TEST(TerminalFrame, AQuadrantCellShowsWhichQuartersAreLit) {
  // At 160 x 60 cells a quarter is two pixels wide; light only the upper left.
  Display d = graphicsDisplay();
  d.pixel(0, 0) = 3;
  const TerminalFrame frame = composeFrame(d, 160, 60);
  EXPECT_EQ(frame.at(0, 0), (TerminalCell{U'\u2598', 7, 1, false, false}));
  EXPECT_EQ(frame.at(0, 1).glyph, U' ');
}

}  // namespace
}  // namespace boomerang
