// What the terminal shows for one state of the display: a grid of terminal
// cells with PC colours, the emulated screen centred in it. The text screen
// maps one cell to one cell (on a terminal of 24 rows, the 24 of the 25 that
// hold what matters); the graphics screen is drawn with several pixels a cell
// in the chosen glyph set, at 4:3, and its text is shown as characters.
#pragma once

#include <cstdint>
#include <vector>

#include "console/Display.h"
#include "host/common/ReadoutText.h"
#include "host/terminal/CellEncoder.h"

namespace boomerang {

struct TerminalCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // PC colour numbers 0-15
  std::uint8_t background = 0;
  bool blink = false;
  bool plain = true;  // outside the emulated screen: the terminal's own colours
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalFrame {
  int columns = 0;
  int rows = 0;
  std::vector<TerminalCell> cells;  // row-major
  bool cursorVisible = false;
  int cursorRow = 0;     // 0-based terminal cell
  int cursorColumn = 0;
  CursorShape cursorShape = CursorShape::Underline;

  TerminalFrame() = default;
  TerminalFrame(int columns, int rows);
  TerminalCell& at(int row, int column) { return cells[row * columns + column]; }
  const TerminalCell& at(int row, int column) const { return cells[row * columns + column]; }
};

// The smallest terminal that shows every screen of the program.
inline constexpr int kMinColumns = 80;
inline constexpr int kMinRows = 24;
inline bool terminalFits(int columns, int rows) { return columns >= kMinColumns && rows >= kMinRows; }

// The cells of the graphics screen: 4:3 on cells that are about twice as tall
// as wide, or, where the dots are square and the terminal holds them all, one
// dot for each pixel.
struct GraphicsArea {
  int columns = 0;
  int rows = 0;
  bool exact = false;
};
GraphicsArea graphicsArea(int terminalColumns, int terminalRows, PixelMode mode);

// The readout of a flight goes beside the screen on a terminal of at least
// kReadoutBesideColumns columns (the screen keeps 80 or more), else under it
// on one of at least kReadoutUnderRows rows (the screen keeps 25), else
// nowhere: at 80 x 24 the screen needs every cell.
inline constexpr int kReadoutBesideColumns = 100;
inline constexpr int kReadoutUnderRows = 30;

TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows, PixelMode mode,
                           const ReadoutText& readout = {});

}  // namespace boomerang
