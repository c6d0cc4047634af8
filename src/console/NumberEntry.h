// Number entry: the prompt, the line editor and the reading of the line,
// asking again with "?Redo from start" until the line holds one number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/Single.h"

namespace boomerang {

// Prints the prompt and "? " at the cursor, lets the user edit one line and
// returns its number; the cursor is left in column 1 below the accepted line.
// Ctrl-C or Ctrl-Break ends the program after "*Break*".
Single enterNumber(Console& console, std::string_view prompt);

// The line editor of one entry, starting at the cursor.
class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  struct Position {
    int row;
    int column;
  };

  explicit LineEditor(Console& console);

  // Waits for keys, the cursor mark shown, until Enter; then the cursor goes
  // to column 1 of the row below the text. Returns the text.
  std::string editLine();

  // Acts on one key string; true when it was Enter. Code 3 ends the program.
  bool handleKey(const KeyString& key);

  const std::string& text() const { return text_; }
  std::size_t cursorIndex() const { return cursor_; }
  // The screen cell of index 0..length of the text; the cell behind the last
  // character is where the next appended one goes.
  Position cellOf(std::size_t index) const { return cells_[index]; }

 private:
  void actOnCode(std::uint8_t code);
  void typeCharacter(std::uint8_t character);
  void typeTab();
  void deleteAtCursor();
  void eraseToEnd();
  void restart();
  void writeAt(std::size_t index, std::uint8_t character);
  void placeCursor(Position position);
  [[noreturn]] void breakProgram();

  Console& console_;
  std::string text_;
  std::size_t cursor_ = 0;
  // cells_[i] is where text_[i] stands; the cells follow the writing with its
  // wraps and move up as the window scrolls.
  std::vector<Position> cells_;
};

}  // namespace boomerang
