// What the terminal shows for one state of the display: a grid of terminal
// cells with PC colours, the emulated screen centred in it. The text screen
// maps one cell to one cell; the graphics screen is drawn with half blocks
// (two pixels a cell) when the terminal is large enough, else scaled down with
// quadrant blocks that keep every lit pixel visible.
#pragma once

#include <cstdint>
#include <vector>

#include "console/Display.h"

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

// The smallest terminal that shows the graphics screen, scaled.
inline constexpr int kMinGraphicsColumns = 40;
inline constexpr int kMinGraphicsRows = 15;

// The cells of the graphics screen when scaled to fit: 4:3 on cells that are
// about twice as tall as wide.
struct GraphicsArea {
  int columns = 0;
  int rows = 0;
  bool halfBlocks = false;  // full size: two pixels a cell, exact
};
GraphicsArea graphicsArea(int terminalColumns, int terminalRows);

TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows);

}  // namespace boomerang
