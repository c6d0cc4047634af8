// The emulated display as plain data: the text screen of 25 rows by 40 or 80
// cells and the 320 x 200 four-colour graphics screen. The console changes it;
// front-ends only read it to show it.
#pragma once

#include <array>
#include <cstdint>

namespace boomerang {

enum class ScreenKind : std::uint8_t { Text, Graphics };

// The cursor mark's shape: a low underline in overwrite mode, the lower half
// of the cell in insert mode.
enum class CursorShape : std::uint8_t { Underline, LowerHalf };

struct Cell {
  std::uint8_t character = ' ';    // code page 437
  std::uint8_t attribute = 0x07;   // bits 0-3 foreground, 4-6 background, 7 blink
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;

struct Display {
  ScreenKind screenKind = ScreenKind::Text;
  int width = 80;                     // 40 or 80 columns
  int cursorRow = 1;                  // 1..25
  int cursorColumn = 1;               // 1..width
  std::uint8_t textAttribute = 0x07;
  std::uint8_t fillAttribute = 0x07;
  int foreground = 7;
  int background = 0;
  int border = 0;
  bool keyLegendShown = false;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::Underline;

  // Text cells, row-major with a stride of kMaxColumns; only the first
  // `width` of each row are shown.
  std::array<Cell, kRows * kMaxColumns> cells{};

  // Graphics screen: colour numbers 0-3, and what they show.
  std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight> pixels{};
  int graphicsBackground = 0;  // 0..15: the colour that colour 0 shows
  int palette = 1;             // odd: cyan, magenta, white; even: green, red, brown

  // Grows with every scroll of rows 1-24, so that a writer can follow its text up.
  std::uint64_t scrolls = 0;
  // Grows with every change, so that a front-end can tell a new picture.
  std::uint64_t revision = 0;

  // The rows of the picture (0-199 on both screens; a text row is eight)
  // that may have changed since a front-end last took them: from changedTop
  // up to changedBottom, none when they are equal. Every change widens it; a
  // front-end that shows only what changed takes it when it shows the
  // display, which is why it may change through a const display.
  mutable int changedTop = 0;
  mutable int changedBottom = kGraphicsHeight;
  void changeRows(int top, int bottom) {
    if (changedTop >= changedBottom) {
      changedTop = top;
      changedBottom = bottom;
      return;
    }
    if (top < changedTop) changedTop = top;
    if (bottom > changedBottom) changedBottom = bottom;
  }
  void changeAll() { changeRows(0, kGraphicsHeight); }
  void changeTextRow(int row) { changeRows((row - 1) * 8, row * 8); }
  // The rows changed so far, for a front-end that shows them; none after it.
  void takeChangedRows(int& top, int& bottom) const {
    top = changedTop;
    bottom = changedBottom;
    changedTop = changedBottom = 0;
  }

  Cell& cell(int row, int column) { return cells[(row - 1) * kMaxColumns + (column - 1)]; }
  const Cell& cell(int row, int column) const { return cells[(row - 1) * kMaxColumns + (column - 1)]; }
  std::uint8_t& pixel(int x, int y) { return pixels[y * kGraphicsWidth + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[y * kGraphicsWidth + x]; }
};

// The PC's 16 colours: 7 is the normal white (light grey), 8-15 the bright ones.
inline constexpr std::array<Rgb, 16> kPcColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The PC colour numbers that graphics colours 0-3 show.
inline std::array<int, 4> graphicsColourNumbers(const Display& display) {
  const int background = display.graphicsBackground & 15;
  const int bright = background >= 8 ? 8 : 0;
  if (display.palette % 2 != 0) return {background, 3 + bright, 5 + bright, 7 + bright};
  return {background, 2 + bright, 4 + bright, 6 + bright};
}

inline int foregroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
inline int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
inline bool blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

// Whether anything on the display changes with the blink phase: the cursor
// mark or a character with the blink attribute, both on the text screen only.
inline bool hasBlinking(const Display& display) {
  if (display.screenKind != ScreenKind::Text) return false;
  if (display.cursorVisible) return true;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= display.width; ++column) {
      if (blinks(display.cell(row, column).attribute)) return true;
    }
  }
  return false;
}

}  // namespace boomerang
