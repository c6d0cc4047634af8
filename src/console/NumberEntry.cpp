// Number entry and its line editor: keys are translated, acted on and shown
// as they come; the accepted line is read as one number or asked for again.
#include "console/NumberEntry.h"

#include <algorithm>

#include "console/KeyCodes.h"
#include "console/NumberReader.h"

namespace boomerang {

namespace {

constexpr int kLastScrollingRow = 24;
// Stops lie at columns 8, 16, 24 and so on, since typeTab moves on by 8 minus the column modulo 8.
constexpr int kTabStop = 8;

namespace code {
constexpr std::uint8_t kBreak = 3;
constexpr std::uint8_t kEraseToEnd = 5;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEnd = 14;
constexpr std::uint8_t kInsert = 18;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kRight = 28;
constexpr std::uint8_t kLeft = 29;
constexpr std::uint8_t kDelete = 127;
}  // namespace code

// The code that a key without a character acts as; 0 for the keys that only beep.
std::uint8_t codeOfScanCode(std::uint8_t scanCode) {
  switch (scanCode) {
    case scancode::kLeft: return code::kLeft;
    case scancode::kRight: return code::kRight;
    case scancode::kEnd: return code::kEnd;
    case scancode::kCtrlEnd: return code::kEraseToEnd;
    case scancode::kInsert: return code::kInsert;
    case scancode::kDelete: return code::kDelete;
    // This code and the five after it, apart from Ctrl-PgDn's 1, only make actOnCode beep. Code 1
    // has no case there, so that key types the character 1.
    case scancode::kHome: return 11;
    case scancode::kUp: return 30;
    case scancode::kDown: return 31;
    case scancode::kCtrlLeft: return 2;
    case scancode::kCtrlRight: return 6;
    case scancode::kCtrlHome: return 12;
    case scancode::kCtrlPageDown: return 1;
    // This is 10, not code::kEnter, so the Enter that arrives as a scan code beeps and does not
    // accept the line.
    case scancode::kEnter: return 10;
    default: return 0;
  }
}

// Text printed as it comes, without moving to the next row first when it
// does not fit the rest of this one.
void printUnmoved(TextScreen& text, const Display& display, std::string_view s) {
  // The cursor's own cell counts as free: at column 78 of 80, three characters still fit.
  const auto left = static_cast<std::size_t>(display.width - display.cursorColumn + 1);
  if (s.size() <= left || display.cursorColumn == 1) {
    text.printText(s);
    return;
  }
  // One character at a time, the text fills the rest of this row before it wraps.
  for (const char c : s) text.writeCharacter(static_cast<std::uint8_t>(c));
}

}  // namespace

// cells_ begins with the cell of index 0, taken from the cursor, so the prompt must be printed
// before an editor is made. From here on cells_ has at least one entry more than text_, which
// makes cells_[text_.size()] valid even for an empty line.
LineEditor::LineEditor(Console& console) : console_(console) {
  cells_.push_back({console.display.cursorRow, console.display.cursorColumn});
}

std::string LineEditor::editLine() {
  for (;;) {
    // The handlers leave the screen cursor wherever their last write ended, so each round puts it
    // back at the cell of cursor_.
    placeCursor(cells_[cursor_]);
    console_.text.setCursorMark(true, console_.insertMode ? CursorShape::LowerHalf : CursorShape::Underline);
    const KeyString key = console_.keyboard.waitKey();
    console_.text.setCursorMark(false);
    if (handleKey(key)) break;
  }
  // Below the whole text, even when the cursor stood on an earlier row of it.
  placeCursor(cells_[text_.size()]);
  console_.text.lineStep();
  return text_;
}

bool LineEditor::handleKey(const KeyString& key) {
  if (key.empty()) return false;
  auto c = static_cast<std::uint8_t>(key[0]);
  // Only a pair that opens with 0 is a scan code; a lone byte 0 goes on as an ordinary character.
  if (key.size() >= 2 && c == 0) {
    c = codeOfScanCode(static_cast<std::uint8_t>(key[1]));
    if (c == 0) {
      console_.host.beep();
      return false;
    }
  }
  if (c == code::kEnter) {
    // Insert mode belongs to the console, not to this editor, so without the reset it would carry
    // over into the next entry.
    console_.insertMode = false;
    return true;
  }
  actOnCode(c);
  return false;
}

void LineEditor::actOnCode(std::uint8_t c) {
  // Moving, erasing to the end, Escape and Break end insert mode; typing, Tab, Backspace and
  // Delete leave it as it is.
  switch (c) {
    case code::kEraseToEnd:
    case code::kEnd:
    case code::kEscape:
    case code::kRight:
    case code::kLeft:
    case code::kBreak:
      console_.insertMode = false;
      break;
    default:
      break;
  }
  switch (c) {
    case code::kEraseToEnd: eraseToEnd(); return;
    case code::kEnd: cursor_ = text_.size(); return;
    case code::kEscape: restart(); return;
    case code::kRight:
      if (cursor_ < text_.size()) ++cursor_;
      return;
    case code::kLeft:
      if (cursor_ > 0) --cursor_;
      return;
    // breakProgram throws, so control cannot fall through into the insert case.
    case code::kBreak: breakProgram();
    case code::kInsert: console_.insertMode = !console_.insertMode; return;
    case code::kBackspace:
      if (cursor_ > 0) {
        --cursor_;
        deleteAtCursor();
      }
      return;
    case code::kDelete: deleteAtCursor(); return;
    case 6:
    case 2:
    case 30:
    case 31:
    case 11:
    case 12:
    case 10: console_.host.beep(); return;
    case code::kTab: typeTab(); return;
    default: typeCharacter(c); return;
  }
}

void LineEditor::typeCharacter(std::uint8_t character) {
  // Behind the last character there is nothing to push right, so insert mode appends there just as
  // overtyping does.
  if (console_.insertMode && cursor_ < text_.size()) {
    if (text_.size() >= kMaxLength) {
      console_.host.beep();
      return;
    }
    text_.insert(cursor_, 1, static_cast<char>(character));
    // Every character from the cursor on has shifted by one cell and is written anew; the last
    // write also adds the cell behind the longer text.
    for (std::size_t i = cursor_; i < text_.size(); ++i) writeAt(i, static_cast<std::uint8_t>(text_[i]));
  } else {
    if (cursor_ == text_.size()) {
      if (text_.size() >= kMaxLength) {
        console_.host.beep();
        return;
      }
      text_.push_back(static_cast<char>(character));
    } else {
      text_[cursor_] = static_cast<char>(character);
    }
    writeAt(cursor_, character);
  }
  ++cursor_;
}

void LineEditor::typeTab() {
  const int column = cells_[cursor_].column;
  const auto blanks = static_cast<std::size_t>(kTabStop - column % kTabStop);
  // The length the text would have afterwards. Overtyping grows it only past its end: 10
  // characters, cursor at 8 and 5 blanks give 13, while inserting gives 15.
  const std::size_t length = console_.insertMode && cursor_ < text_.size()
                                 ? text_.size() + blanks
                                 : std::max(text_.size(), cursor_ + blanks);
  // Tested before the first blank, so a tab is typed whole or not at all. One that would bring the
  // text to exactly 255 is refused too, though single characters may fill it that far.
  if (length >= kMaxLength) {
    console_.host.beep();
    return;
  }
  for (std::size_t i = 0; i < blanks; ++i) typeCharacter(' ');
}

void LineEditor::deleteAtCursor() {
  if (cursor_ >= text_.size()) return;
  text_.erase(cursor_, 1);
  for (std::size_t i = cursor_; i < text_.size(); ++i) writeAt(i, static_cast<std::uint8_t>(text_[i]));
  // The text is one shorter now, and its old last character still stands on the screen in this
  // cell.
  writeAt(text_.size(), ' ');
}

void LineEditor::eraseToEnd() {
  // The blanks go out before the resize, while the old length is still known. The cells stay in
  // cells_ and are used again when the text grows.
  for (std::size_t i = cursor_; i < text_.size(); ++i) writeAt(i, ' ');
  text_.resize(cursor_);
}

void LineEditor::restart() {
  cursor_ = 0;
  eraseToEnd();
}

// Writes one character in its cell and keeps cells_ true to the screen. If the write scrolls the
// window by one, a cell in row 24 becomes row 23 and one in row 1 becomes row 0, which is no
// longer written.
void LineEditor::writeAt(std::size_t index, std::uint8_t character) {
  Display& d = console_.display;
  const Position cell = cells_[index];
  Position next{cell.row, cell.column + 1};
  if (cell.row >= 1) {
    const std::uint64_t scrolls = d.scrolls;
    placeCursor(cell);
    console_.text.writeCharacter(character);
    // Rows 1-24 scroll; what stands in row 25 stays where it is.
    const auto scrolled = static_cast<int>(d.scrolls - scrolls);
    for (Position& p : cells_) {
      if (p.row <= kLastScrollingRow) p.row -= scrolled;
    }
    // Taken from the cursor after the write, so a wrap or a scroll is already in it.
    next = {d.cursorRow, d.cursorColumn};
  } else if (next.column > d.width) {
    next = {cell.row + 1, 1};  // a cell scrolled off the top: followed, not written
  }
  // Only a write to the last known cell adds one; rewriting earlier text leaves the list's length
  // alone.
  if (index + 1 == cells_.size()) cells_.push_back(next);
}

void LineEditor::placeCursor(Position position) {
  const Display& d = console_.display;
  // A cell that has scrolled off the top has a row below 1; the cursor then shows in row 1, in the
  // same column.
  const int row = std::max(position.row, 1);
  if (d.cursorRow != row || d.cursorColumn != position.column) console_.text.moveCursor(row, position.column);
}

void LineEditor::breakProgram() {
  placeCursor(cells_[text_.size()]);
  TextScreen& screen = console_.text;
  screen.lineStep();
  screen.printText("*Break*");
  screen.lineStep();
  screen.setCursorMark(true, CursorShape::Underline);
  ProgramOutcome outcome;
  outcome.kind = ProgramOutcome::Kind::Break;
  outcome.report = "*Break*";
  // The exception leaves editLine and enterNumber too, so no number is returned.
  throw ProgramEnd{outcome};
}

Single enterNumber(Console& console, std::string_view prompt) {
  TextScreen& screen = console.text;
  for (;;) {
    printUnmoved(screen, console.display, prompt);
    printUnmoved(screen, console.display, "? ");
    // Each attempt gets a new editor, because the prompt has been printed again and the text
    // starts empty at a new place.
    LineEditor editor(console);
    const NumberReading reading = readNumber(editor.editLine());
    if (reading.status == NumberReading::Status::Number) return reading.value;
    // A number out of range gets two lines, "Overflow" and then the same request as any other
    // unreadable line.
    if (reading.status == NumberReading::Status::TooLarge) {
      screen.printText("Overflow");
      screen.lineStep();
    }
    screen.printText("?Redo from start");
    screen.lineStep();
  }
}

}  // namespace boomerang
