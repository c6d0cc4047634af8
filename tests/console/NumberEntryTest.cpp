// Number entry and its line editor, driven key by key through a fake host.
#include "console/NumberEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeHost.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

using testing::FakeHost;

// Feeds keys to enterNumber and LineEditor and checks the number, the text on the display, the
// cursor and the beeps. An ordinary key is a one-character string; cursor and function keys are a
// NUL followed by a scan code, which scan() builds. Tests queue all their keys first, because
// enterNumber runs until a valid line is entered or a break throws. RecordingHost notes the cursor
// at each wait, which shows the states between keys. Tests of limits and modes call the editor
// directly, without Enter.
KeyString scan(int scanCode) { return KeyString{'\0', static_cast<char>(scanCode)}; }
const KeyString kLeft = scan(75);
const KeyString kRight = scan(77);
const KeyString kIns = scan(82);
const KeyString kDel = scan(83);
const KeyString kEnd = scan(79);
const KeyString kCtrlEnd = scan(117);
const KeyString kEnter = "\r";
const KeyString kBackspace = "\b";
const KeyString kEsc = "\x1b";

// What the display showed each time the editor waited for a key.
struct Waiting {
  int row;
  int column;
  bool visible;
  CursorShape shape;
};

// Remembers the cursor from the latest present() and stores it at each wait. waiting[i] is
// therefore what the user saw before key i, counted from 0 over all entries of the test.
class RecordingHost : public FakeHost {
 public:
  void present(const Display& d) override {
    FakeHost::present(d);
    shown = {d.cursorRow, d.cursorColumn, d.cursorVisible, d.cursorShape};
  }
  KeyString waitKey() override {
    // Stored before the key is fetched, so the record shows the effect of the earlier keys only.
    waiting.push_back(shown);
    return FakeHost::waitKey();
  }
  Waiting shown{};
  std::vector<Waiting> waiting;
};

using testing::rowText;

class NumberEntryTest : public ::testing::Test {
 protected:
  void type(const std::vector<KeyString>& keys) {
    for (const KeyString& k : keys) host.type(k);
  }
  Single enter(std::string_view prompt = "NEW VELOCITY") { return enterNumber(console, prompt); }
  std::string row(int r) const { return rowText(console.display, r); }

  RecordingHost host;
  Console console{host};
};

struct Typed {
  const char* name;
  std::vector<KeyString> keys;
  double value;
};

// Joins the fixture to a parameter, so every typed line runs as its own test with a new console.
class TypedLines : public NumberEntryTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedLines, GiveTheirNumber) {
  type(GetParam().keys);
  // Enter is added here, so the table lists only the keys before it.
  type({kEnter});
  EXPECT_EQ(enter().toDouble(), GetParam().value);
  EXPECT_EQ(host.beeps(), 0);
}

// Typing overwrites unless Ins was pressed: with 35 and the cursor on the 5, "7" gives 37, but Ins
// and "0" give 305. Blanks inside a number are skipped, so "1 2" and a Tab between the digits both
// read as 12. In "insert then end" the 3 replaces the 2 and gives 13; had insert mode stayed on,
// the result would be 132.
INSTANTIATE_TEST_SUITE_P(
    Editing, TypedLines,
    ::testing::Values(
        Typed{"empty", {}, 0}, Typed{"blanks", {" ", "3", "5", " "}, 35}, Typed{"inner blank", {"1", " ", "2"}, 12},
        Typed{"hex", {"&", "h", "1", "0"}, 16}, Typed{"exponent", {"1", "e", "2"}, 100},
        Typed{"backspace", {"3", "5", kBackspace}, 3}, Typed{"backspace at start", {kBackspace, "7"}, 7},
        Typed{"escape", {"1", "2", kEsc, "7"}, 7}, Typed{"overwrite", {"3", "5", kLeft, "7"}, 37},
        Typed{"insert", {"3", "5", kLeft, kIns, "0"}, 305},
        Typed{"delete", {"1", "2", "3", kLeft, kLeft, kDel}, 13},
        Typed{"delete at end", {"1", "2", kDel}, 12},
        Typed{"erase to end", {"1", "2", "3", "4", kLeft, kLeft, kCtrlEnd}, 12},
        Typed{"ctrl-e", {"1", "2", "3", kLeft, "\x05"}, 12},
        Typed{"end", {"1", "2", kLeft, kLeft, kEnd, "3"}, 123},
        Typed{"right stops at end", {"1", kLeft, kRight, kRight, "2"}, 12},
        Typed{"left stops at start", {"1", kLeft, kLeft, "2"}, 2},
        Typed{"enter anywhere", {"4", "5", kLeft, kLeft}, 45},
        // Moving the cursor switches insert mode off.
        Typed{"insert then end", {"1", "2", kLeft, kIns, kEnd, kLeft, "3"}, 13},
        Typed{"tab", {"1", "\t", "2"}, 12}),
    [](const auto& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, so "ctrl-e" becomes "ctrl_e".
      for (char& c : name) c = c == ' ' || c == '-' ? '_' : c;
      return name;
    });

// Nine scan codes and five control characters make the 14 beeps. None of them leaves anything in
// the text, so the entry reads 4.
TEST_F(NumberEntryTest, KeysWithoutAnEditOnlyBeep) {
  type({scan(59), scan(68), scan(71), scan(72), scan(80), scan(115), scan(116), scan(119), scan(28), "\x06",
        "\x02", "\x0b", "\x0c", "\n", "4", kEnter});
  EXPECT_EQ(enter().toDouble(), 4);
  EXPECT_EQ(host.beeps(), 14);
  EXPECT_EQ(row(1), "NEW VELOCITY? 4");
}

// The first prompt stands in column 45, but each repeat starts in column 1 under the message. One
// bad character refuses the whole line: "12x" is not read as 12.
TEST_F(NumberEntryTest, AsksAgainBelowTheMessageWhateverColumnThePromptHad) {
  console.text.moveCursor(9, 45);
  type({"5", ",", "6", kEnter, "1", "2", "x", kEnter, "8", kEnter});
  EXPECT_EQ(enter().toDouble(), 8);
  EXPECT_EQ(row(9), std::string(44, ' ') + "NEW VELOCITY? 5,6");
  EXPECT_EQ(row(10), "?Redo from start");
  EXPECT_EQ(row(11), "NEW VELOCITY? 12x");
  EXPECT_EQ(row(12), "?Redo from start");
  EXPECT_EQ(row(13), "NEW VELOCITY? 8");
  EXPECT_EQ(console.display.cursorRow, 14);
  EXPECT_EQ(console.display.cursorColumn, 1);
}

// 1E39 is above the largest single-precision value, about 3.4E38, and brings two messages. 1E-60
// is too small to represent and is quietly taken as 0, so row 5 stays empty.
TEST_F(NumberEntryTest, TooLargeSaysOverflowThenAsksAgain) {
  type({"1", "E", "3", "9", kEnter, "1", "E", "-", "6", "0", kEnter});
  EXPECT_EQ(enter("X").toDouble(), 0);
  EXPECT_EQ(row(1), "X? 1E39");
  EXPECT_EQ(row(2), "Overflow");
  EXPECT_EQ(row(3), "?Redo from start");
  EXPECT_EQ(row(4), "X? 1E-60");
  EXPECT_EQ(row(5), "");
}

// Escape clears the whole text although the cursor stands inside it. "X? " fills columns 1 to 3,
// so the 4 goes into column 4 and the last wait shows column 5.
TEST_F(NumberEntryTest, EscapeBlanksTheTextAndStartsAgainInPlace) {
  type({"1", "2", "3", kLeft, kEsc, "4", kEnter});
  EXPECT_EQ(enter("X").toDouble(), 4);
  EXPECT_EQ(row(1), "X? 4");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(host.waiting.back().column, 5);
}

TEST_F(NumberEntryTest, DeleteMovesTheRestLeftAndBlanksTheFreedCell) {
  type({"1", "2", "3", kLeft, kLeft, kDel, kEnter});
  enter("X");
  EXPECT_EQ(row(1), "X? 13");
  // The third backspace finds no text and does nothing. The empty line then counts as 0.
  type({"3", "5", kBackspace, kBackspace, kBackspace, kEnter});
  EXPECT_EQ(enter("X").toDouble(), 0);
  EXPECT_EQ(row(2), "X?");
}

// The 3 stands in column 15 and the 5 in column 16. Wait 3 comes before Ins, wait 4 after it, and
// wait 5 after the inserted 0 has pushed the cursor to column 17.
TEST_F(NumberEntryTest, CursorMarkShowsTheModeOnlyWhileWaiting) {
  type({"3", "5", kLeft, kIns, "0", kEnter});
  EXPECT_EQ(enter().toDouble(), 305);
  ASSERT_EQ(host.waiting.size(), 6U);
  for (const Waiting& w : host.waiting) EXPECT_TRUE(w.visible);
  EXPECT_EQ(host.waiting[3].shape, CursorShape::Underline);
  EXPECT_EQ(host.waiting[4].shape, CursorShape::LowerHalf);
  EXPECT_EQ(host.waiting[5].shape, CursorShape::LowerHalf);
  EXPECT_EQ(host.waiting[4].column, 16);  // before the 5
  EXPECT_EQ(host.waiting[5].column, 17);
  EXPECT_FALSE(console.display.cursorVisible);
  EXPECT_FALSE(console.insertMode);

  // Enter switched insert mode off: the next entry overwrites.
  type({"3", "5", kLeft, "0", kEnter});
  EXPECT_EQ(enter().toDouble(), 30);
  EXPECT_EQ(host.waiting[6].shape, CursorShape::Underline);
}

// Ins toggles, so three presses leave insert mode on until Enter ends it. The mode is kept in the
// console and not in the editor. Right switches it off even where there is no text to move over.
TEST_F(NumberEntryTest, InsertModeOutlivesAnEntryLeftByBreakOnlyThroughEnter) {
  type({kIns, kIns, kIns, "1", kEnter});
  enter();
  EXPECT_FALSE(console.insertMode);
  LineEditor editor(console);
  editor.handleKey(kIns);
  EXPECT_TRUE(console.insertMode);
  editor.handleKey(kBackspace);  // not one of the keys that end insert mode
  EXPECT_TRUE(console.insertMode);
  editor.handleKey(kRight);
  EXPECT_FALSE(console.insertMode);
}

// After the 7 in column 8 the cursor is in column 9; the two Tabs take it to 16 and then 24, where
// the 8 is written. The blanks between do not count, which gives 78.
TEST_F(NumberEntryTest, TabBlanksToTheNextColumnThatIsAMultipleOfEight) {
  type({"\t", "7", "\t", "\t", "8", kEnter});
  EXPECT_EQ(enter("").toDouble(), 78);
  // "? " takes columns 1-2; the Tab from column 3 reaches column 8.
  EXPECT_EQ(console.display.cell(1, 8).character, '7');
  EXPECT_EQ(console.display.cell(1, 24).character, '8');
}

// Six characters of the prompt fit in columns 75 to 80 and the rest continues on row 4, with the
// entry right behind it.
TEST_F(NumberEntryTest, PromptIsNotMovedToTheNextRow) {
  console.text.moveCursor(3, 75);
  type({"9", kEnter});
  EXPECT_EQ(enter().toDouble(), 9);
  EXPECT_EQ(row(3), std::string(74, ' ') + "NEW VE");
  EXPECT_EQ(row(4), "LOCITY? 9");
}

// The scroll moves the start of the entry from row 24 to row 23, and the editor has to follow:
// Escape must clear from the new position. The 9 is alone on row 24, so the first Left reaches its
// column 1 and the second goes to column 80 of row 23.
TEST_F(NumberEntryTest, WrappedTextScrollsAndTheStartMovesUp) {
  console.text.moveCursor(24, 70);
  // "X? " fills columns 70-72; the eighth character reaches column 80 and scrolls.
  type({"1", "2", "3", "4", "5", "6", "7", "8", "9", kLeft, kLeft});
  type({kEsc, "5", kEnter});
  EXPECT_EQ(enter("X").toDouble(), 5);
  EXPECT_EQ(console.display.scrolls, 1U);
  EXPECT_EQ(row(23), std::string(69, ' ') + "X? 5");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(console.display.cursorRow, 24);
  // Left stepped back over the row start to the last column of the row above.
  EXPECT_EQ(host.waiting[10].row, 24);
  EXPECT_EQ(host.waiting[10].column, 1);
  const Waiting& w = host.waiting[11];
  EXPECT_EQ(w.row, 23);
  EXPECT_EQ(w.column, 80);
}

// The digits 1 to 3 end row 5 and 4 to 8 are on row 6. Seven Lefts bring the cursor back to the 2
// on row 5, yet Enter takes all eight digits and goes below the end of the text, to row 7, not
// below the cursor.
TEST_F(NumberEntryTest, EnterLeavesTheCursorBelowAWrappedText) {
  console.text.moveCursor(5, 75);
  type({"1", "2", "3", "4", "5", "6", "7", "8", kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kEnter});
  EXPECT_EQ(enter("X").toDouble(), 12345678);
  EXPECT_EQ(console.display.cursorRow, 7);
  EXPECT_EQ(console.display.cursorColumn, 1);
}

// The text holds at most 255 characters. Left moves onto the last one, where an insert would need
// a 256th place but an overwrite does not. The second Ins switches back to overwriting.
TEST_F(NumberEntryTest, RefusesThe256thCharacterWithABeep) {
  LineEditor editor(console);
  for (int i = 0; i < 255; ++i) editor.handleKey("1");
  EXPECT_EQ(host.beeps(), 0);
  editor.handleKey("2");
  EXPECT_EQ(host.beeps(), 1);
  editor.handleKey(kLeft);
  editor.handleKey(kIns);
  editor.handleKey("3");  // an insert would grow the text too
  EXPECT_EQ(host.beeps(), 2);
  editor.handleKey(kIns);
  editor.handleKey("4");  // overwriting keeps the length
  EXPECT_EQ(host.beeps(), 2);
  EXPECT_EQ(editor.text(), std::string(254, '1') + "4");
  EXPECT_EQ(editor.cursorIndex(), 255U);
}

// A Tab is refused as a whole when its blanks would bring the text to 255, although single
// characters may fill that last place. 250 + 5 and then 251 + 4 both reach 255, so both beep, and
// after the first the text still has 250 characters.
TEST_F(NumberEntryTest, TabThatWouldReachTheLimitOnlyBeeps) {
  LineEditor editor(console);
  for (int i = 0; i < 250; ++i) editor.handleKey("1");
  // The cursor stands in column 11 of the fourth row: five blanks to column 16.
  ASSERT_EQ(editor.cellOf(250).column, 11);
  editor.handleKey("\t");
  EXPECT_EQ(host.beeps(), 1);
  EXPECT_EQ(editor.text().size(), 250U);
  editor.handleKey("1");
  editor.handleKey("\t");  // four blanks: 255
  EXPECT_EQ(host.beeps(), 2);
}

// The break leaves enterNumber as a ProgramEnd, so no number is returned. By then the message is
// on the row below the typed text, the cursor is at the start of the next row, and it is visible
// again.
TEST_F(NumberEntryTest, BreakEndsTheProgramAfterItsMessage) {
  type({"1", "2", "\x03"});
  try {
    enter();
    FAIL() << "no break";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.outcome.kind, ProgramOutcome::Kind::Break);
    EXPECT_EQ(end.outcome.report, "*Break*");
    EXPECT_EQ(end.outcome.exitStatus(), 130);
  }
  EXPECT_EQ(row(1), "NEW VELOCITY? 12");
  EXPECT_EQ(row(2), "*Break*");
  EXPECT_EQ(console.display.cursorRow, 3);
  EXPECT_EQ(console.display.cursorColumn, 1);
  EXPECT_TRUE(console.display.cursorVisible);
}

}  // namespace
}  // namespace boomerang
