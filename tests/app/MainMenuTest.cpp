// The menu: its screen, the keys it ignores, parameter entry with the range
// test, and the flights it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "console/Console.h"
#include "support/FakeHost.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

// Drives runMenu with scripted keys and then checks what the display and the parameters hold.
// serve() queues the keys, lets the menu run, and turns the ProgramEnd that stops it into an
// outcome kind: HostStopped when the keys ran out, Normal after "9". The display and the
// parameters outlive that exception, so a test can look at the menu at the moment it was waiting
// for its next key. Within a key string, the first key picks a menu item and the keys up to "\r"
// are the entry.
class MainMenuTest : public ::testing::Test {
 protected:
  // Runs the menu until the keys run out (or "9"); returns how it ended.
  ProgramOutcome::Kind serve(const std::string& keys) {
    host.typeText(keys);
    try {
      runMenu(console, parameters);
    } catch (const ProgramEnd& end) {
      return end.outcome.kind;
    }
    // Reached only when runMenu returns without throwing; no test here expects Fault, so a
    // comparison with the outcome then fails.
    return ProgramOutcome::Kind::Fault;
  }
  std::string row(int r) const { return testing::rowText(console.display, r); }
  testing::FakeHost host;
  // Declared after the host because members are constructed in declaration order and the console
  // is built on the host.
  Console console{host};
  FlightParameters parameters;
};

TEST_F(MainMenuTest, TheMenuShowsTheValuesAndLeavesTheCursorBehindExit) {
  EXPECT_EQ(serve(""), ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(row(6), "                        BOOMERANG FLIGHT PERAMETERS");
  EXPECT_EQ(row(9), "              1.  VELOCITY       ( 32 )");
  EXPECT_EQ(row(11), "              2.  AIM            ( 15 )");
  EXPECT_EQ(row(13), "              3.  TILT           ( 10 )");
  EXPECT_EQ(row(15), "              4.  LAY DOWN       ( 7 )");
  EXPECT_EQ(row(17), "              5.  VIEW ANGLE     ( 30 )");
  EXPECT_EQ(row(19), "              6.  PLOT 3D FLIGHT PATH");
  EXPECT_EQ(row(21), "              7.  PLOT 4 VIEW FLIGHT PATH");
  EXPECT_EQ(row(23), "              9.  EXIT");
  for (const int empty : {1, 2, 3, 4, 5, 7, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25}) EXPECT_EQ(row(empty), "") << empty;
  EXPECT_EQ(console.display.cursorRow, 23);
  // "9.  EXIT" follows 14 blanks and ends in column 22, so the cursor stands in column 23.
  EXPECT_EQ(console.display.cursorColumn, 23);
  EXPECT_EQ(console.display.cell(1, 1).attribute, 0x17);
  EXPECT_FALSE(console.display.cursorVisible);
}

TEST_F(MainMenuTest, KeysThatAreNoChoiceChangeNothing) {
  // The explicit length keeps the NUL in the string; built from the bare literal it would be
  // empty.
  host.type(std::string("\0;", 2));  // F1
  host.type("\x03");                 // Ctrl-C and Ctrl-Break
  EXPECT_EQ(serve("80a "), ProgramOutcome::Kind::HostStopped);
  // The menu was shown once, before the first key: nothing was redrawn or
  // written after it.
  EXPECT_EQ(host.presents(), 1);
  // Six keys are read: F1, Ctrl-C, "8", "0", "a" and the blank. The seventh wait finds no key left
  // and ends the run.
  EXPECT_EQ(host.waits(), 7);
  EXPECT_EQ(console.display.cursorColumn, 23);
}

TEST_F(MainMenuTest, NineEndsTheProgramAtOnce) {
  EXPECT_EQ(serve("9"), ProgramOutcome::Kind::Normal);
  EXPECT_TRUE(console.display.cursorVisible);
}

TEST_F(MainMenuTest, TheEntryStandsInColumn45OfTheParameterRow) {
  serve("14");  // typed, not yet entered
  EXPECT_EQ(row(9), "              1.  VELOCITY       ( 32 )     NEW VELOCITY? 4");
  // The menu line ends in column 39 and the prompt starts in column 45. "NEW VELOCITY? " takes 14
  // columns, so the first typed digit lands in column 59.
  EXPECT_EQ(console.display.cell(9, 59).character, '4');
}

TEST_F(MainMenuTest, TheViewAnglePromptIsTwoColumnsLonger) {
  serve("5");
  EXPECT_EQ(row(17), "              5.  VIEW ANGLE     ( 30 )     NEW VIEW ANGLE?");
  EXPECT_EQ(console.display.cursorColumn, 61);
}

TEST_F(MainMenuTest, ValuesAreAcceptedWithinTheirRangesEndsIncluded) {
  struct Case {
    std::string keys;
    // A pointer to member lets one loop check a different parameter in each case.
    Single FlightParameters::*field;
    float expected;
  };
  // In "150.5\r-1\r33\r" the "1" picks the velocity, 50.5 and -1 are refused, and 33 is taken. A
  // refused value leads back to the prompt, not to the menu, so the choice is not typed again. The
  // refused values lie just outside each range: 46 for the aim, 51 for the lay down, 90.5 for the
  // view angle.
  const std::vector<Case> cases = {
      {"150\r", &FlightParameters::velocity, 50},
      {"10\r", &FlightParameters::velocity, 0},
      {"1\r", &FlightParameters::velocity, 0},  // an empty line reads as 0
      {"150.5\r-1\r33\r", &FlightParameters::velocity, 33},
      {"245\r", &FlightParameters::aim, 45},
      {"246\r44\r", &FlightParameters::aim, 44},
      {"346\r45\r", &FlightParameters::tilt, 45},
      {"40\r", &FlightParameters::layDown, 0},
      {"451\r50\r", &FlightParameters::layDown, 50},
      {"590\r", &FlightParameters::viewAngle, 90},
      {"590.5\r-5\r12.5\r", &FlightParameters::viewAngle, 12.5F},
  };
  for (const Case& c : cases) {
    FlightParameters fresh;
    // All cases share one fixture, so the defaults are put back; otherwise a value left by an
    // earlier case could pass for the result of this one.
    parameters = fresh;
    serve(c.keys);
    EXPECT_EQ(parameters.*c.field, Single(c.expected)) << c.keys;
  }
}

// The keys pick item 1 and enter 51, one above the largest accepted velocity. The cursor returns
// to column 59, where the first digit had stood.
TEST_F(MainMenuTest, ARejectedValueBringsThePromptBackOnAClearedField) {
  serve("151\r");
  // The row shows the old value and a fresh prompt; nothing says why.
  EXPECT_EQ(row(9), "              1.  VELOCITY       ( 32 )     NEW VELOCITY?");
  EXPECT_EQ(row(10), "");
  EXPECT_EQ(console.display.cursorRow, 9);
  EXPECT_EQ(console.display.cursorColumn, 59);
}

// "abc" is refused on row 14 and the new prompt starts in column 1 of row 15. With "1E39" it
// covers 18 columns, just up to "LAY DOWN" in column 19. The overflow then takes two more rows,
// and the third prompt stands on row 18.
TEST_F(MainMenuTest, RedoMessagesComeOnTheRowsBelow) {
  serve("3abc\r1E39\r");
  // They write over the menu lines below, which keep what they don't cover.
  EXPECT_EQ(row(14), "?Redo from start");
  EXPECT_EQ(row(15), "NEW TILT    ? 1E39LAY DOWN       ( 7 )");
  EXPECT_EQ(row(16), "Overflow");
  EXPECT_EQ(row(17), "?Redo from start  VIEW ANGLE     ( 30 )");
  EXPECT_EQ(row(18), "NEW TILT    ?");
  EXPECT_EQ(parameters.tilt, Single(10));
}

// The redraw has to clear the screen as well as write the new value, or the message on row 14
// would remain.
TEST_F(MainMenuTest, AnAcceptedValueAfterARedoRedrawsTheMenu) {
  serve("3abc\r20\r");
  EXPECT_EQ(parameters.tilt, Single(20));
  EXPECT_EQ(row(13), "              3.  TILT           ( 20 )");
  EXPECT_EQ(row(14), "");
}

TEST_F(MainMenuTest, AFractionShowsOnTheRedrawnMenu) {
  serve("412.5\r");
  EXPECT_EQ(row(15), "              4.  LAY DOWN       ( 12.5 )");
}

// The blank before 35 is ignored by the number entry. Both plots switch to the graphics screen, so
// the text screen and its 80 columns must be back before the menu is drawn again.
TEST_F(MainMenuTest, AfterAFlightTheMenuShowsTheSameValues) {
  serve("1 35\r6x7x");  // each x leaves a landed plot
  EXPECT_EQ(console.display.screenKind, ScreenKind::Text);
  EXPECT_EQ(console.display.width, 80);
  EXPECT_EQ(row(9), "              1.  VELOCITY       ( 35 )");
  EXPECT_EQ(parameters.velocity, Single(35));
}

}  // namespace
}  // namespace boomerang
