// Composing terminal frames: the text screen centred, or on 24 rows the 24
// that matter; the graphics screen at 4:3 in each glyph set, thin lines kept,
// its text as characters; the notice of a terminal too small.
#include "host/terminal/TerminalFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/Console.h"
#include "host/common/Cp437.h"

namespace boomerang {
namespace {

constexpr PixelMode kAllModes[] = {PixelMode::Blocks, PixelMode::Quadrants, PixelMode::Sextants, PixelMode::Braille};

Display graphicsDisplay() {
  Display d;
  GraphicsScreen(d).selectGraphicsScreen();
  d.graphicsBackground = 1;
  d.palette = 3;
  return d;
}

std::string rowText(const TerminalFrame& frame, int row) {
  std::string text;
  for (int column = 0; column < frame.columns; ++column) appendUtf8(text, frame.at(row, column).glyph);
  return text;
}

std::string frameText(const TerminalFrame& frame) {
  std::string text;
  for (int row = 0; row < frame.rows; ++row) text += rowText(frame, row) + "\n";
  return text;
}

// Where the text is in the frame: row and column, or -1, -1.
std::pair<int, int> find(const TerminalFrame& frame, const std::string& text) {
  for (int row = 0; row < frame.rows; ++row) {
    std::string line;
    for (int column = 0; column < frame.columns; ++column) {
      const char32_t glyph = frame.at(row, column).glyph;
      line += glyph < 0x80 ? static_cast<char>(glyph) : '?';
    }
    if (const std::size_t at = line.find(text); at != std::string::npos) return {row, static_cast<int>(at)};
  }
  return {-1, -1};
}

TEST(TerminalFrame, PlacesTheTextScreenWithItsGlyphsColoursAndCursor) {
  Display d;
  d.cell(1, 1) = {0x01, 0x17};       // white on blue
  d.cell(25, 80) = {0xC9, 0x9E};     // blinking yellow on blue
  d.cursorVisible = true;
  d.cursorRow = 9;
  d.cursorColumn = 45;
  d.cursorShape = CursorShape::LowerHalf;
  const TerminalFrame frame = composeFrame(d, 100, 30, PixelMode::Blocks);
  const CellRect at = terminalLayout(100, 30, PixelMode::Blocks).text;
  ASSERT_EQ(at, (CellRect{2, 0, 25, 80}));
  EXPECT_TRUE(frame.at(1, 0).plain);
  EXPECT_EQ(frame.at(2, 0), (TerminalCell{U'\u263A', 7, 1, false, false}));
  EXPECT_EQ(frame.at(26, 79), (TerminalCell{U'\u2554', 14, 1, true, false}));
  EXPECT_TRUE(frame.at(26, 80).plain);
  EXPECT_TRUE(frame.at(27, 79).plain);
  EXPECT_TRUE(frame.cursorVisible);
  EXPECT_EQ(frame.cursorRow, 2 + 8);
  EXPECT_EQ(frame.cursorColumn, 44);
  EXPECT_EQ(frame.cursorShape, CursorShape::LowerHalf);

  d.cursorVisible = false;
  EXPECT_FALSE(composeFrame(d, 80, 25, PixelMode::Blocks).cursorVisible);
}

// One placement for every screen at a size: the largest 4:3 plot that leaves
// its readout room beside or under it, the two centred together, the text
// screen on the plot's centre as far as the terminal allows.
TEST(TerminalFrame, TheLayoutOfASizeLeavesTheReadoutRoomAndKeepsThePlotAtFourToThree) {
  const struct {
    int columns, rows;
    PixelMode mode;
    CellRect plot, text, readout;
    bool beside;
  } cases[] = {
      {80, 24, PixelMode::Braille, {0, 0, 24, 64}, {0, 0, 24, 80}, {0, 64, 24, 16}, true},
      {100, 30, PixelMode::Blocks, {0, 0, 30, 80}, {2, 0, 25, 80}, {0, 80, 30, 20}, true},
      {120, 40, PixelMode::Braille, {0, 0, 39, 104}, {7, 12, 25, 80}, {0, 104, 40, 16}, true},
      {120, 40, PixelMode::Blocks, {0, 0, 39, 104}, {7, 12, 25, 80}, {0, 104, 40, 16}, true},
      {80, 30, PixelMode::Sextants, {0, 7, 25, 66}, {0, 0, 25, 80}, {25, 0, 5, 80}, false},
      {200, 60, PixelMode::Braille, {5, 0, 50, 160}, {17, 40, 25, 80}, {5, 160, 55, 40}, true},   // a dot a pixel
      {330, 110, PixelMode::Blocks, {2, 5, 100, 320}, {39, 125, 25, 80}, {102, 5, 8, 320}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const TerminalLayout layout = terminalLayout(c.columns, c.rows, c.mode);
    EXPECT_EQ(layout.plot, c.plot);
    EXPECT_EQ(layout.text, c.text);
    EXPECT_EQ(layout.readout, c.readout);
    EXPECT_EQ(layout.readoutBeside, c.beside);
    EXPECT_EQ(layout.plotArea.columns, layout.plot.columns);
    EXPECT_EQ(layout.plotArea.rows, layout.plot.rows);
    if (!layout.plotArea.exact) {
      EXPECT_LE(std::abs(layout.plot.columns * 3 - layout.plot.rows * 8), 8);
    }
  }
}

TEST(TerminalFrame, OnTwentyFourRowsTheTextScreenLeavesOutARowThatHoldsNothing) {
  const struct {
    bool lastRowUsed;
    int cursorRow;      // 0: no cursor
    int firstShownRow;  // the screen row on terminal row 0
  } cases[] = {
      {false, 0, 1},
      {false, 24, 1},
      {true, 0, 2},
      {true, 12, 2},
      {true, 1, 1},  // the cursor's row wins over the last row
  };
  for (const auto& c : cases) {
    Display d;
    for (int row = 1; row <= kRows; ++row) d.cell(row, 3) = {static_cast<std::uint8_t>('A' + row - 1), 0x17};
    d.cell(kRows, 3) = {' ', 0x17};
    if (c.lastRowUsed) d.cell(kRows, 40) = {'*', 0x17};
    d.cursorVisible = c.cursorRow != 0;
    d.cursorRow = c.cursorRow == 0 ? 1 : c.cursorRow;
    d.cursorColumn = 5;
    const TerminalFrame frame = composeFrame(d, 80, 24, PixelMode::Blocks);
    EXPECT_EQ(frame.at(0, 2).glyph, static_cast<char32_t>('A' + c.firstShownRow - 1)) << frameText(frame);
    EXPECT_EQ(frame.at(23, 39).glyph, c.firstShownRow == 2 ? U'*' : U' ');
    EXPECT_EQ(frame.cursorVisible, c.cursorRow != 0);
    if (c.cursorRow != 0) {
      EXPECT_EQ(frame.cursorRow, c.cursorRow - c.firstShownRow);
    }
  }
}

TEST(TerminalFrame, ATerminalTooSmallSaysWhatItNeedsAndHowToQuit) {
  Display text;
  text.cell(1, 1) = {'X', 0x17};
  for (const Display& d : {text, graphicsDisplay()}) {
    for (const auto& [columns, rows] : {std::pair{60, 20}, {79, 24}, {80, 23}}) {
      const TerminalFrame frame = composeFrame(d, columns, rows, PixelMode::Braille);
      const std::string shown = frameText(frame);
      EXPECT_NE(shown.find("terminal too small: need 80 x 24, have " + std::to_string(columns) + " x " +
                           std::to_string(rows)),
                std::string::npos)
          << shown;
      EXPECT_NE(shown.find("Ctrl-C to quit"), std::string::npos) << shown;
      EXPECT_FALSE(frame.cursorVisible);
      for (const TerminalCell& cell : frame.cells) EXPECT_TRUE(cell.plain);
    }
  }
  // Narrower than the notice: it wraps at words.
  const std::string narrow = frameText(composeFrame(text, 30, 10, PixelMode::Blocks));
  EXPECT_NE(narrow.find("have 30 x 10"), std::string::npos) << narrow;
  EXPECT_NE(narrow.find("Ctrl-C to quit."), std::string::npos) << narrow;
  EXPECT_EQ(composeFrame(text, 80, 24, PixelMode::Blocks).at(0, 0).glyph, U'X');
}

TEST(TerminalFrame, LargeEnoughGraphicsGetOneDotForEachPixel) {
  Display d = graphicsDisplay();
  d.pixel(0, 0) = 3;   // upper pixel white, lower blue
  d.pixel(5, 3) = 2;   // lower pixel magenta
  d.pixel(7, 8) = 3;
  d.pixel(7, 9) = 3;   // both white
  const TerminalFrame frame = composeFrame(d, 330, 110, PixelMode::Blocks);
  const TerminalLayout layout = terminalLayout(330, 110, PixelMode::Blocks);
  ASSERT_TRUE(layout.plotArea.exact);
  const int top = layout.plot.top, left = layout.plot.left;
  EXPECT_EQ(frame.at(top, left), (TerminalCell{U'\u2580', 7, 1, false, false}));
  EXPECT_EQ(frame.at(top + 1, left + 5), (TerminalCell{U'\u2584', 5, 1, false, false}));
  EXPECT_EQ(frame.at(top + 4, left + 7), (TerminalCell{U' ', 7, 7, false, false}));
  EXPECT_EQ(frame.at(top, left + 1), (TerminalCell{U' ', 1, 1, false, false}));

  const GraphicsArea braille = graphicsArea(200, 60, PixelMode::Braille);
  EXPECT_TRUE(braille.exact);
  EXPECT_EQ(braille.columns, 160);
  EXPECT_EQ(braille.rows, 50);
  const TerminalFrame dots = composeFrame(d, 200, 60, PixelMode::Braille);
  EXPECT_EQ(dots.at(5, 0), (TerminalCell{U'\u2801', 7, 1, false, false}));
  EXPECT_EQ(dots.at(5, 2), (TerminalCell{U'\u2880', 5, 1, false, false}));
}

TEST(TerminalFrame, ScaledGraphicsKeepTheAspectAndEveryThinLine) {
  const struct {
    int columns, rows;
    PixelMode mode;
    int areaColumns, areaRows;
  } cases[] = {
      {80, 24, PixelMode::Blocks, 64, 24},     {80, 24, PixelMode::Braille, 64, 24},
      {100, 30, PixelMode::Quadrants, 80, 30}, {100, 30, PixelMode::Sextants, 80, 30},
      {200, 60, PixelMode::Blocks, 160, 60},   {200, 60, PixelMode::Sextants, 160, 60},
      {300, 60, PixelMode::Quadrants, 160, 60},
  };
  for (const auto& c : cases) {
    const GraphicsArea area = graphicsArea(c.columns, c.rows, c.mode);
    EXPECT_FALSE(area.exact);
    EXPECT_EQ(area.columns, c.areaColumns) << c.columns << " x " << c.rows;
    EXPECT_EQ(area.rows, c.areaRows) << c.columns << " x " << c.rows;

    // A one-pixel line in each direction, and a lone magenta point.
    Display d = graphicsDisplay();
    for (int x = 0; x < kGraphicsWidth; ++x) d.pixel(x, 101) = 3;
    for (int y = 0; y < kGraphicsHeight; ++y) d.pixel(161, y) = 3;
    d.pixel(33, 33) = 2;
    const TerminalFrame frame = composeFrame(d, c.columns, c.rows, c.mode);
    const GraphicsArea shown = terminalLayout(c.columns, c.rows, c.mode).plotArea;
    int lineCells = 0, magenta = 0;
    for (const TerminalCell& cell : frame.cells) {
      if (cell.plain) continue;
      // A cell that the line fills is a space on its colour.
      const int shown = cell.glyph == U' ' ? cell.background : cell.foreground;
      if (cell.glyph != U' ') {
        EXPECT_EQ(cell.background, 1);
      }
      lineCells += shown == 7;
      magenta += shown == 5;
    }
    // Every cell of the row and of the column that the lines cross shows them.
    EXPECT_EQ(lineCells, shown.columns + shown.rows - 1) << c.columns << " x " << c.rows;
    EXPECT_EQ(magenta, 1);
  }
}

TEST(TerminalFrame, TextOnTheGraphicsScreenIsShownAsCharactersInItsPlace) {
  Display d = graphicsDisplay();
  TextScreen text(d);
  GraphicsScreen graphics(d);
  graphics.drawLine(0, 100, 319, 100);
  for (const char* label : {"V= 32 ", "A= 15 ", "T= 10 "}) {
    text.printText(label);
    text.newLine();
  }
  text.moveCursor(25, 1);
  text.printText("This throw cannot fly on. Press a key.");
  // A line drawn later across a label leaves it readable.
  graphics.drawLine(0, 12, 319, 12);

  for (const PixelMode mode : kAllModes) {
    for (const auto& [columns, rows] : {std::pair{80, 24}, {100, 30}, {200, 60}, {330, 110}}) {
      const TerminalFrame frame = composeFrame(d, columns, rows, mode);
      const TerminalLayout layout = terminalLayout(columns, rows, mode);
      const GraphicsArea area = layout.plotArea;
      const int top = layout.plot.top;
      const int left = layout.plot.left;
      // Each line of text on the terminal row that holds the middle of its
      // glyphs, the lines one under the other evenly spaced.
      const auto v = find(frame, "V= 32");
      EXPECT_EQ(v, std::pair(top + 4 * area.rows / kGraphicsHeight, left)) << frameText(frame);
      const int spacing = std::max(1, area.rows / kRows);
      EXPECT_EQ(find(frame, "A= 15"), std::pair(v.first + spacing, left));
      EXPECT_EQ(find(frame, "T= 10"), std::pair(v.first + 2 * spacing, left));
      EXPECT_EQ(find(frame, "This throw cannot fly on. Press a key."),
                std::pair(top + 196 * area.rows / kGraphicsHeight, left))
          << frameText(frame);
      EXPECT_EQ(frame.at(v.first, v.second).foreground, 7);
      EXPECT_EQ(frame.at(v.first, v.second).background, 1);
      // The glyphs' pixels are gone: next to the label there is only background.
      EXPECT_EQ(frame.at(v.first, v.second + 6).glyph, U' ') << frameText(frame);
    }
  }
  // A screen full of text on fewer rows than it has: the first and the last
  // line are there, and nothing is written outside the picture.
  Display full = graphicsDisplay();
  for (int row = 1; row <= kRows; ++row) {
    TextScreen(full).moveCursor(row, 1);
    TextScreen(full).printText("line " + std::to_string(row));
  }
  const TerminalFrame crowded = composeFrame(full, 80, 24, PixelMode::Braille);
  EXPECT_EQ(find(crowded, "line 1 ").first, 0) << frameText(crowded);
  EXPECT_EQ(find(crowded, "line 25").first, 23) << frameText(crowded);

  // Where nothing is written but the pixels, nothing is read into them.
  Display drawn = graphicsDisplay();
  for (int x = 0; x < 8; ++x) drawn.pixel(x, 3) = 3;
  EXPECT_EQ(find(composeFrame(drawn, 80, 24, PixelMode::Braille), "-").first, -1);
}

ReadoutText sampleReadout() {
  ReadoutText r;
  r.launch = {"Velocity 32 m/s", "Aim 15\u00b0", "Tilt 10\u00b0", "Lay-down 7\u00b0", "View 30\u00b0"};
  r.flight = {"Flight time 7.4 s", "Closest return 1.2 m at 6.6 s"};
  r.verdict = "Came back to 1.2 m at 6.6 s";
  return r;
}

TEST(TerminalFrame, TheReadoutTakesWhatTheScreenLeavesOfItsPlaceAndMovesNothing) {
  Display menu;
  menu.cell(1, 1) = {'M', 0x07};
  menu.cell(24, 80) = {'Z', 0x07};  // row 25 is blank, so 24 rows show rows 1 to 24
  menu.cursorVisible = true;
  menu.cursorRow = 9;
  menu.cursorColumn = 45;
  struct Case {
    int columns, rows;
    std::pair<int, int> verdict;  // where it is; -1, -1 for nowhere
    std::pair<int, int> screen;   // where the screen's first cell is, with a readout or without
  };
  for (const Case& c : {Case{120, 30, {9, 82}, {2, 0}},    // beside, 38 columns
                        Case{100, 24, {10, 82}, {0, 0}},   // beside, 18 columns: wrapped
                        Case{99, 29, {10, 82}, {2, 0}},    // beside, 17 columns
                        Case{120, 40, {11, 105}, {7, 12}}, // beside, right of the centred screen
                        Case{80, 30, {27, 1}, {0, 0}},     // under: the screen keeps its 25 rows
                        Case{80, 24, {-1, -1}, {0, 0}}}) { // the screen needs every cell
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const TerminalFrame frame = composeFrame(menu, c.columns, c.rows, PixelMode::Blocks, sampleReadout());
    EXPECT_EQ(find(frame, "Came back to"), c.verdict) << frameText(frame);
    EXPECT_EQ(find(frame, "M"), c.screen) << frameText(frame);
    EXPECT_EQ(find(composeFrame(menu, c.columns, c.rows, PixelMode::Blocks), "M"), c.screen);
    // The screen is whole: its last cell and the cursor moved with it.
    EXPECT_EQ(find(frame, "Z"), std::pair(c.screen.first + 23, c.screen.second + 79));
    EXPECT_TRUE(frame.cursorVisible);
    EXPECT_EQ(frame.cursorRow, c.screen.first + 8);
    EXPECT_EQ(frame.cursorColumn, c.screen.second + 44);
    if (c.verdict.first < 0) {
      EXPECT_EQ(frameText(frame), frameText(composeFrame(menu, c.columns, c.rows, PixelMode::Blocks)));
    } else {
      EXPECT_NE(find(frame, "Flight time").first, -1);
      EXPECT_NE(frameText(frame).find("Aim 15\u00b0"), std::string::npos);
    }
  }
  // A narrow readout wraps at blanks, never between a figure and its unit.
  const TerminalFrame narrow = composeFrame(menu, 100, 30, PixelMode::Blocks, sampleReadout());
  EXPECT_NE(find(narrow, "Closest return").first, -1) << frameText(narrow);
  EXPECT_EQ(find(narrow, "1.2 m at 6.6 s").first, find(narrow, "Closest return").first + 1);
}

TEST(TerminalFrame, BesideAPlotOnEightyByTwentyFourTheVerdictShowsAndWhatFits) {
  const TerminalLayout layout = terminalLayout(80, 24, PixelMode::Braille);
  const TerminalFrame plot = composeFrame(graphicsDisplay(), 80, 24, PixelMode::Braille, sampleReadout());
  EXPECT_FALSE(plot.at(0, layout.plot.right() - 1).plain);
  EXPECT_TRUE(plot.at(0, layout.plot.right()).plain);
  const auto verdict = find(plot, "Came back to");
  EXPECT_EQ(verdict.second, 65) << frameText(plot);
  std::string after;
  for (int column = 65; column < 80; ++column) appendUtf8(after, plot.at(verdict.first + 1, column).glyph);
  EXPECT_EQ(after, "1.2 m at 6.6 s ") << frameText(plot);
  EXPECT_NE(find(plot, "Velocity 32 m/s").first, -1) << frameText(plot);

  // With more than fits, the launch values go first, then the figures; the
  // verdict stays.
  ReadoutText crowded = sampleReadout();
  for (int i = 0; i < 12; ++i) crowded.flight.push_back("Figure " + std::to_string(i));
  const TerminalFrame fewer = composeFrame(graphicsDisplay(), 80, 24, PixelMode::Braille, crowded);
  EXPECT_EQ(find(fewer, "Velocity").first, -1) << frameText(fewer);
  EXPECT_NE(find(fewer, "Figure 11").first, -1) << frameText(fewer);
  EXPECT_NE(find(fewer, "Came back to").first, -1) << frameText(fewer);
  for (int i = 0; i < 12; ++i) crowded.flight.push_back("More " + std::to_string(i));
  const TerminalFrame fewest = composeFrame(graphicsDisplay(), 80, 24, PixelMode::Braille, crowded);
  EXPECT_EQ(find(fewest, "Figure").first, -1) << frameText(fewest);
  EXPECT_NE(find(fewest, "Came back to").first, -1) << frameText(fewest);
}

TEST(TerminalFrame, TheLastThrowsFiguresComeUnderARuledHeading) {
  ReadoutText menu = sampleReadout();
  menu.launch[0] = "Velocity 40 m/s";
  menu.heading = "Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0";
  Display d;
  d.cell(1, 1) = {'M', 0x07};
  // Beside: a rule across the readout, the heading under it, then the figures.
  const TerminalFrame beside = composeFrame(d, 120, 30, PixelMode::Blocks, menu);
  const auto velocity = find(beside, "Velocity 40 m/s");
  const auto heading = find(beside, "Last throw: 32 m/s");
  ASSERT_NE(velocity.first, -1) << frameText(beside);
  ASSERT_NE(heading.first, -1) << frameText(beside);
  EXPECT_EQ(beside.at(heading.first - 1, heading.second).glyph, U'\u2500') << frameText(beside);
  EXPECT_EQ(beside.at(heading.first - 1, 119).glyph, U'\u2500') << frameText(beside);
  EXPECT_GT(find(beside, "Flight time 7.4 s").first, heading.first);
  EXPECT_GT(heading.first, velocity.first);
  // Under: the heading on a line of its own, marked by the rule's start.
  const std::string under = frameText(composeFrame(d, 80, 30, PixelMode::Blocks, menu));
  EXPECT_NE(under.find("\u2500\u2500 Last throw: 32 m/s"), std::string::npos) << under;
  EXPECT_LT(under.find("Velocity 40 m/s"), under.find("Last throw"));
  EXPECT_LT(under.find("Last throw"), under.find("Flight time 7.4 s"));
}

}  // namespace
}  // namespace boomerang
