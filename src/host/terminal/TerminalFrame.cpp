// Composing a terminal frame from the display.
#include "host/terminal/TerminalFrame.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/common/Cp437.h"

namespace boomerang {

namespace {

// Quadrant blocks by which quarters are lit: bit 0 upper left, 1 upper
// right, 2 lower left, 3 lower right.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};
constexpr char32_t kUpperHalf = U'\u2580';

void writeMessage(TerminalFrame& frame, const std::string& message) {
  if (frame.rows == 0) return;
  const int length = std::min<int>(static_cast<int>(message.size()), frame.columns);
  const int row = frame.rows / 2;
  const int left = (frame.columns - length) / 2;
  for (int i = 0; i < length; ++i) frame.at(row, left + i).glyph = static_cast<unsigned char>(message[i]);
}

void tooSmall(TerminalFrame& frame, int needColumns, int needRows) {
  writeMessage(frame, "terminal too small: need " + std::to_string(needColumns) + " x " +
                          std::to_string(needRows) + ", have " + std::to_string(frame.columns) +
                          " x " + std::to_string(frame.rows));
}

void composeText(const Display& display, TerminalFrame& frame) {
  const int width = display.width == 40 ? 40 : 80;
  if (frame.columns < width || frame.rows < kRows) return tooSmall(frame, width, kRows);
  const int top = (frame.rows - kRows) / 2;
  const int left = (frame.columns - width) / 2;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = display.cell(row, column);
      frame.at(top + row - 1, left + column - 1) = {cp437ToUnicode(cell.character),
                                                     static_cast<std::uint8_t>(foregroundOf(cell.attribute)),
                                                     static_cast<std::uint8_t>(backgroundOf(cell.attribute)),
                                                     blinks(cell.attribute), false};
    }
  }
  if (display.cursorVisible && display.cursorRow >= 1 && display.cursorRow <= kRows &&
      display.cursorColumn >= 1 && display.cursorColumn <= width) {
    frame.cursorVisible = true;
    frame.cursorRow = top + display.cursorRow - 1;
    frame.cursorColumn = left + display.cursorColumn - 1;
    frame.cursorShape = display.cursorShape;
  }
}

// The colour that stands for a block of pixels: the most frequent lit colour
// (ties to the higher number), the background only where nothing is lit.
int poolBlock(const Display& display, int x0, int x1, int y0, int y1) {
  std::array<int, 4> counts{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) ++counts[display.pixel(x, y) & 3];
  }
  int best = 0;
  for (int colour = 1; colour < 4; ++colour) {
    if (counts[colour] > 0 && (best == 0 || counts[colour] >= counts[best])) best = colour;
  }
  return best;
}

// The source range [first, last) of sub-pixel i of n over `size` pixels, never empty.
std::pair<int, int> sourceRange(int i, int n, int size) {
  const int first = i * size / n;
  const int last = std::max(first + 1, (i + 1) * size / n);
  return {first, std::min(last, size)};
}

void composeGraphics(const Display& display, TerminalFrame& frame) {
  const GraphicsArea area = graphicsArea(frame.columns, frame.rows);
  if (area.columns == 0) return tooSmall(frame, kMinGraphicsColumns, kMinGraphicsRows);
  const std::array<int, 4> shown = graphicsColourNumbers(display);
  const auto pc = [&shown](int colour) { return static_cast<std::uint8_t>(shown[colour & 3]); };
  const int top = (frame.rows - area.rows) / 2;
  const int left = (frame.columns - area.columns) / 2;

  if (area.halfBlocks) {
    for (int row = 0; row < area.rows; ++row) {
      for (int column = 0; column < area.columns; ++column) {
        const int upper = display.pixel(column, 2 * row) & 3;
        const int lower = display.pixel(column, 2 * row + 1) & 3;
        TerminalCell& cell = frame.at(top + row, left + column);
        cell = {upper == lower ? U' ' : kUpperHalf, pc(upper), pc(lower), false, false};
      }
    }
    return;
  }

  const int subColumns = 2 * area.columns;
  const int subRows = 2 * area.rows;
  for (int row = 0; row < area.rows; ++row) {
    std::array<std::pair<int, int>, 2> ys = {sourceRange(2 * row, subRows, kGraphicsHeight),
                                             sourceRange(2 * row + 1, subRows, kGraphicsHeight)};
    for (int column = 0; column < area.columns; ++column) {
      std::array<std::pair<int, int>, 2> xs = {sourceRange(2 * column, subColumns, kGraphicsWidth),
                                               sourceRange(2 * column + 1, subColumns, kGraphicsWidth)};
      std::array<int, 4> quarter{};
      for (int q = 0; q < 4; ++q) {
        const auto [x0, x1] = xs[q & 1];
        const auto [y0, y1] = ys[q >> 1];
        quarter[q] = poolBlock(display, x0, x1, y0, y1);
      }
      // Two colours a cell: the background where any quarter shows it, and the
      // most frequent lit colour, which also takes any third colour's quarters.
      std::array<int, 4> counts{};
      for (const int c : quarter) ++counts[c];
      int ink = -1;
      for (int c = 1; c < 4; ++c) {
        if (counts[c] > 0 && (ink < 0 || counts[c] >= counts[ink])) ink = c;
      }
      int paper = 0;
      if (counts[0] == 0) {
        paper = -1;
        for (int c = 1; c < 4; ++c) {
          if (c != ink && counts[c] > 0 && (paper < 0 || counts[c] >= counts[paper])) paper = c;
        }
        if (paper < 0) paper = ink;
      }
      int mask = 0;
      for (int q = 0; q < 4; ++q) {
        if (quarter[q] != paper) mask |= 1 << q;
      }
      TerminalCell& cell = frame.at(top + row, left + column);
      cell = {kQuadrants[mask], pc(ink < 0 ? paper : ink), pc(paper), false, false};
    }
  }
}

}  // namespace

TerminalFrame::TerminalFrame(int c, int r)
    : columns(std::max(c, 0)), rows(std::max(r, 0)), cells(static_cast<std::size_t>(columns * rows)) {}

GraphicsArea graphicsArea(int terminalColumns, int terminalRows) {
  if (terminalColumns >= kGraphicsWidth && terminalRows >= kGraphicsHeight / 2) {
    return {kGraphicsWidth, kGraphicsHeight / 2, true};
  }
  const int columns = std::min({terminalColumns, terminalRows * 8 / 3, kGraphicsWidth});
  const int rows = std::min(terminalRows, (columns * 3 + 4) / 8);
  if (columns < kMinGraphicsColumns || rows < kMinGraphicsRows) return {};
  return {columns, rows, false};
}

TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows) {
  TerminalFrame frame(terminalColumns, terminalRows);
  if (display.screenKind == ScreenKind::Graphics) {
    composeGraphics(display, frame);
  } else {
    composeText(display, frame);
  }
  return frame;
}

}  // namespace boomerang
