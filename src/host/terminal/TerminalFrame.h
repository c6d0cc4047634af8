// What the terminal shows for one state of the display: a grid of terminal
// cells with PC colours, the emulated screen placed in it by the layout of
// the terminal's size, the readout beside or under it. The text screen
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

// A block of terminal cells.
struct CellRect {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  int bottom() const { return top + rows; }
  int right() const { return left + columns; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// Where everything goes on a terminal of a given size, the same for every
// screen whether a readout is shown or not, so that nothing moves from one
// screen to the next: the plot takes the most cells that leave its readout
// room beside it (at least kReadoutMinColumns) or under it (kReadoutUnderRows),
// whichever plot is larger, and the two are centred together. Every text
// screen is centred on the plot's centre, as far as the terminal allows.
inline constexpr int kReadoutMinColumns = 16;
inline constexpr int kReadoutMaxColumns = 40;
inline constexpr int kReadoutUnderRows = 5;
struct TerminalLayout {
  GraphicsArea plotArea;
  CellRect plot;
  CellRect text;     // the 80-column text screen on as many of its 25 rows as fit
  CellRect readout;  // beside the plot to its right, or under it
  bool readoutBeside = true;
};
TerminalLayout terminalLayout(int terminalColumns, int terminalRows, PixelMode mode);

// The frame of the display with the readout in the part of its place that
// the screen leaves free: the verdict first, the flight's figures next and
// the launch values last, as room allows. A heading over the figures of the
// last throw is set off by a rule.
TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows, PixelMode mode,
                           const ReadoutText& readout = {});

}  // namespace boomerang
