// The text screen: writing, wrapping, the fit rule, scrolling, colours and the
// fault report.
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "support/FakeHost.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

// Drives a real Console on a fake host and checks the cells, cursor and attributes left in
// console.display after calls on text. Each test starts from a fresh fixture, and text and
// console.graphics act on the same display, so a mode change made through one is seen through the
// other. Rows and columns count from 1, while offsets into the row strings count from 0. Bad
// arguments are expected to arrive as a Fault exception, and a reported fault as a ProgramEnd that
// carries the outcome.
class TextScreenTest : public ::testing::Test {
 protected:
  // The string keeps its trailing blanks, one character per column, so column c is at offset c - 1
  // and an empty 80-column row equals 80 spaces.
  std::string row(int r) const { return testing::rowCells(console.display, r); }
  std::string rowStart(int r, int n) const { return row(r).substr(0, static_cast<std::size_t>(n)); }
  void expectCursor(int r, int c) const {
    EXPECT_EQ(console.display.cursorRow, r);
    EXPECT_EQ(console.display.cursorColumn, c);
  }
  // The order of these members matters: host must exist before console takes it, and console
  // before text binds to its part. text is a reference, so calls on it change the console itself.
  testing::FakeHost host;
  Console console{host};
  TextScreen& text = console.text;
};

TEST_F(TextScreenTest, AFullRowFollowedByNewLineLeavesOneEmptyRow) {
  text.printText(std::string(80, 'x'));
  // The cursor wraps as soon as column 80 is filled, without waiting for the next character. The
  // new line then moves on from row 2, which stays empty.
  expectCursor(2, 1);
  text.newLine();
  expectCursor(3, 1);
  EXPECT_EQ(row(2), std::string(80, ' '));
}

TEST_F(TextScreenTest, EmptyTextPrintsNothingAndNeverStepsALine) {
  // Starting at column 10 makes a stray step visible: any line feed or return would change the row
  // or column.
  text.moveCursor(5, 10);
  text.printText("");
  expectCursor(5, 10);
  text.newLine();
  expectCursor(6, 1);
}

TEST_F(TextScreenTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  // " 32 " needs four columns: from column 77 it fits, from 78 it moves down.
  text.moveCursor(3, 77);
  text.printNumber(32);
  // Offset 76 is column 77, so the four characters end exactly in column 80 and the cursor goes
  // straight to row 4.
  EXPECT_EQ(row(3).substr(76), " 32 ");
  expectCursor(4, 1);

  text.moveCursor(6, 78);
  text.printNumber(32);
  // From column 78 the item would end in column 81, so columns 78 to 80 stay blank and the whole
  // item lands in columns 1 to 4 of row 7.
  EXPECT_EQ(row(6).substr(77), "   ");
  EXPECT_EQ(rowStart(7, 4), " 32 ");
  expectCursor(7, 5);
}

TEST_F(TextScreenTest, ATextLongerThanARowWrapsFromColumnOne) {
  text.printText(std::string(90, 'y'));
  EXPECT_EQ(row(1), std::string(80, 'y'));
  // The eleventh character must be blank, which proves that exactly 90 - 80 = 10 letters were
  // carried over.
  EXPECT_EQ(rowStart(2, 11), std::string(10, 'y') + " ");
  expectCursor(2, 11);
}

TEST_F(TextScreenTest, NewLineOnRows24And25ScrollsRowsOneTo24AndKeepsRow25) {
  for (int r = 1; r <= 25; ++r) {
    text.moveCursor(r, 1);
    text.printText("row" + std::to_string(r));
  }
  // Both starting rows scroll once and leave the cursor on row 24. After two scrolls "row3" is on
  // row 1 and "row24" on row 22, while row 25 has not moved.
  for (const int from : {24, 25}) {
    text.moveCursor(from, 1);
    text.newLine();
    expectCursor(24, 1);
    EXPECT_EQ(rowStart(25, 5), "row25");
    EXPECT_EQ(row(24), std::string(80, ' '));
  }
  EXPECT_EQ(rowStart(1, 4), "row3");
  EXPECT_EQ(rowStart(22, 5), "row24");
  // Exactly two also proves that filling the rows, row 25 included, did not scroll.
  EXPECT_EQ(console.display.scrolls, 2U);
}

TEST_F(TextScreenTest, MoveCursorWithoutAColumnKeepsTheColumn) {
  text.clearScreen();
  text.moveCursor(2);
  expectCursor(2, 1);
}

TEST_F(TextScreenTest, ColoursGiveTheAttributeAndClearingPaintsTheBackground) {
  text.printText("a");
  text.setColours(7, 1);
  // The background goes in the high four bits and the foreground in the low ones: 1 * 16 + 7 =
  // 0x17.
  EXPECT_EQ(console.display.textAttribute, 0x17);
  EXPECT_EQ(console.display.cell(1, 1).attribute, 0x07);  // what is on the screen keeps its colours
  text.clearScreen();
  // The bottom right cell shows that clearing reaches the whole screen.
  EXPECT_EQ(console.display.cell(25, 80).attribute, 0x17);
  text.setColours(30, 9);  // blinking bright yellow on blue (9 shows as 1)
  // 30 is 16 + 14: the 16 becomes the blink bit 0x80 and the 14 stays as 0x0E. With background 1
  // the sum is 0x9E.
  EXPECT_EQ(console.display.textAttribute, 0x80 | 0x10 | 0x0E);
}

TEST_F(TextScreenTest, OutOfRangeScreenArgumentsAreIllegalFunctionCalls) {
  // FAIL returns from the lambda only, so the remaining calls are still tried after one of them
  // raises no fault.
  const auto expectIllegal = [&](auto&& call) {
    try {
      call();
      FAIL() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind, FaultKind::IllegalFunctionCall);
    }
  };
  expectIllegal([&] { text.moveCursor(26, 1); });
  expectIllegal([&] { text.moveCursor(0, 1); });
  expectIllegal([&] { text.moveCursor(1, 81); });
  expectIllegal([&] { text.setWidth(60); });
  expectIllegal([&] { text.setWidth(300); });
  expectIllegal([&] { text.setColours(32, 0); });
  expectIllegal([&] { text.setColours(7, 16); });
}

TEST_F(TextScreenTest, SetWidthBlanksInWhiteOnBlackButKeepsTheColours) {
  text.setColours(7, 1);
  text.printText("abc");
  text.setWidth(40);
  EXPECT_EQ(console.display.width, 40);
  // The blanks are white on black although 7 on 1 is in force; text printed later still uses 0x17.
  EXPECT_EQ(console.display.cell(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(console.display.textAttribute, 0x17);
  expectCursor(1, 1);
  text.moveCursor(1, 40);  // the last column of 40 is legal now
}

TEST_F(TextScreenTest, LeavingTheGraphicsScreenResetsTo40ColumnsWhiteOnBlack) {
  text.setColours(7, 1);
  console.graphics.selectGraphicsScreen();
  text.selectTextScreen();
  EXPECT_EQ(console.display.screenKind, ScreenKind::Text);
  EXPECT_EQ(console.display.width, 40);
  // Unlike setWidth, this switch also drops the chosen colours, so both the text and the fill
  // attribute go back to 0x07.
  EXPECT_EQ(console.display.textAttribute, 0x07);
  EXPECT_EQ(console.display.fillAttribute, 0x07);
}

TEST_F(TextScreenTest, EndProgramRestoresTheDisplayAndUnwinds) {
  text.setColours(7, 1);
  text.printText("menu");
  try {
    text.endProgram();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.outcome.kind, ProgramOutcome::Kind::Normal);
    EXPECT_EQ(end.outcome.exitStatus(), 0);
  }
  // This cell held the "m" of "menu" in 0x17, so both the character and its colours must have been
  // replaced.
  EXPECT_EQ(console.display.cell(1, 1), (Cell{' ', 0x07}));
  EXPECT_TRUE(console.display.cursorVisible);
  expectCursor(1, 1);
}

TEST_F(TextScreenTest, FaultReportOnTheGraphicsScreenStartsOneRowBelowTheCursor) {
  console.graphics.selectGraphicsScreen();
  text.moveCursor(3, 1);
  try {
    text.raiseFault(Fault{FaultKind::DivisionByZero, FaultSite::Divide});
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.outcome.kind, ProgramOutcome::Kind::Fault);
    EXPECT_NE(end.outcome.exitStatus(), 0);
    EXPECT_EQ(end.outcome.report, "Division by zero at address 1A00:0040");
  }
  EXPECT_EQ(console.display.screenKind, ScreenKind::Graphics);
  // "Division by zero at address 1A00:0040" is 37 characters: it fits in 40.
  EXPECT_EQ(row(4).substr(0, 37), "Division by zero at address 1A00:0040");
  // The report ends in column 37 of row 4, and the cursor finishes two rows further down with row
  // 5 left between.
  expectCursor(6, 1);
  // The letters are drawn into the pixels of text row 4 (pixel rows 24-31).
  int lit = 0;
  // A text row is 8 pixels high, so row 4 starts at (4 - 1) * 8 = 24. Finding pixels of colour 3
  // proves that the report was drawn and not just stored as cells.
  for (int y = 24; y < 32; ++y) {
    for (int x = 0; x < 320; ++x) lit += console.display.pixel(x, y) == 3 ? 1 : 0;
  }
  EXPECT_GT(lit, 0);
}

TEST_F(TextScreenTest, AFaultReportThatDoesNotFitWrapsAt40Columns) {
  console.graphics.selectGraphicsScreen();
  text.moveCursor(10, 1);
  EXPECT_THROW(text.raiseFault(Fault{FaultKind::IllegalFunctionCall, FaultSite::MoveCursor}), ProgramEnd);
  // The message and the address part are 21 characters each, and 42 exceed the 40 columns. The
  // address part therefore moves down whole, with its leading space.
  EXPECT_EQ(row(11).substr(0, 21), "Illegal function call");
  EXPECT_EQ(row(12).substr(0, 22), " at address 3C00:0030 ");
}

}  // namespace
}  // namespace boomerang
