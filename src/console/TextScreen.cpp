// The text screen: writing, wrapping, scrolling, colours, program end and the
// fault report. On the graphics screen the same writing goes to 8 x 8 cells.
#include <cstdio>

#include "console/Console.h"
#include "console/Font.h"

namespace boomerang {

namespace {

// This byte is what setColours builds for foreground 7 on background 0, so resetTextScreen sets
// those two fields to match it.
constexpr std::uint8_t kWhiteOnBlack = 0x07;
constexpr int kLastScrollingRow = 24;

void checkScreenArgument(int value, FaultSite site) {
  if (value < 0 || value > 255) throw Fault{FaultKind::IllegalFunctionCall, site};
}

// Graphics text cell (row, column) gets the glyph in colour 3 on colour 0.
void drawGlyph(Display& d, int row, int column, std::uint8_t character) {
  // The top bit of a glyph byte is the leftmost pixel. Row 2, column 3 starts at pixel (16, 8).
  // Clear bits are written as 0, so the old character needs no erasing, and marking the row as
  // changed is left to the caller.
  const Glyph& g = glyph(character);
  const int left = (column - 1) * 8;
  const int top = (row - 1) * 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      d.pixel(left + x, top + y) = (g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0 ? 3 : 0;
    }
  }
}

// The cursor's mark is about to leave its row, or has come to one.
void cursorMoves(Display& d) {
  // Call this both before and after cursorRow changes, or the row that lost the mark is not marked
  // as changed.
  if (d.screenKind == ScreenKind::Text && d.cursorVisible) d.changeTextRow(d.cursorRow);
}

}  // namespace

void TextScreen::blankAll(std::uint8_t attribute) {
  d_.changeAll();
  d_.cells.fill(Cell{' ', attribute});
  if (d_.screenKind == ScreenKind::Graphics) d_.pixels.fill(0);
}

// Clears cells up to kMaxColumns whatever the width, and leaves the pixels alone; lineStep clears
// those itself.
void TextScreen::blankRow(int row) {
  d_.changeTextRow(row);
  for (int column = 1; column <= kMaxColumns; ++column) d_.cell(row, column) = Cell{' ', d_.fillAttribute};
}

void TextScreen::resetTextScreen() {
  d_.screenKind = ScreenKind::Text;
  d_.textAttribute = kWhiteOnBlack;
  d_.fillAttribute = kWhiteOnBlack;
  d_.foreground = 7;
  d_.background = 0;
  blankAll(kWhiteOnBlack);
  d_.cursorRow = 1;
  d_.cursorColumn = 1;
  touch();
}

void TextScreen::selectTextScreen() {
  if (d_.screenKind == ScreenKind::Text) return;
  resetTextScreen();
}

void TextScreen::setWidth(int columns) {
  checkScreenArgument(columns, FaultSite::SetWidth);
  if (columns != 40 && columns != 80) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SetWidth};
  // Setting the width already in force keeps the screen and the cursor; a real change clears both
  // but leaves the chosen colours.
  if (columns == d_.width) return;
  d_.width = columns;
  blankAll(kWhiteOnBlack);
  d_.cursorRow = 1;
  d_.cursorColumn = 1;
  touch();
}

void TextScreen::setColours(int foreground, int background) {
  checkScreenArgument(foreground, FaultSite::SetColours);
  checkScreenArgument(background, FaultSite::SetColours);
  if (foreground >= 32 || background >= 16) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SetColours};
  const int blink = foreground >= 16 ? 1 : 0;
  // Foregrounds 16 to 31 are colours 0 to 15 with the blink bit. Foreground 20 on background 9
  // gives 128 + 1 * 16 + 4 = 148, the same byte as background 1, while d_.background still holds
  // 9.
  const auto attribute = static_cast<std::uint8_t>(blink * 128 + (background % 8) * 16 + (foreground % 16));
  d_.foreground = foreground;
  d_.background = background;
  d_.textAttribute = attribute;
  d_.fillAttribute = attribute;
}

void TextScreen::clearScreen() {
  blankAll(d_.fillAttribute);
  d_.cursorRow = 1;
  d_.cursorColumn = 1;
  touch();
}

void TextScreen::hideKeyLegend() {
  if (d_.keyLegendShown) {
    blankRow(kRows);
    touch();
  }
  d_.keyLegendShown = false;
}

void TextScreen::moveCursor(int row, std::optional<int> column) {
  checkScreenArgument(row, FaultSite::MoveCursor);
  // The last row is out of reach while the key legend occupies it.
  const int lastRow = d_.keyLegendShown ? kRows - 1 : kRows;
  if (row < 1 || row > lastRow) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::MoveCursor};
  if (column) {
    checkScreenArgument(*column, FaultSite::MoveCursor);
    if (*column < 1 || *column > d_.width) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::MoveCursor};
    d_.cursorColumn = *column;
  }
  // Both arguments have been checked by now, so a fault leaves the cursor where it was.
  cursorMoves(d_);
  d_.cursorRow = row;
  cursorMoves(d_);
  touch();
}

void TextScreen::setCursorMark(bool visible, CursorShape shape) {
  if (d_.cursorVisible == visible && d_.cursorShape == shape) return;
  d_.cursorVisible = visible;
  d_.cursorShape = shape;
  // Marked directly, because cursorMoves would skip the row when the mark has just been hidden.
  d_.changeTextRow(d_.cursorRow);
  touch();
}

void TextScreen::writeCharacter(std::uint8_t character) {
  d_.cell(d_.cursorRow, d_.cursorColumn) = Cell{character, d_.textAttribute};
  d_.changeTextRow(d_.cursorRow);
  if (d_.screenKind == ScreenKind::Graphics) drawGlyph(d_, d_.cursorRow, d_.cursorColumn, character);
  d_.cursorColumn = d_.cursorColumn + 1;
  touch();
  // The wrap comes at once, not with the next character: at width 40, writing in column 40 moves
  // the cursor to column 1 and may scroll.
  if (d_.cursorColumn > d_.width) lineStep();
}

void TextScreen::lineStep() {
  cursorMoves(d_);
  d_.cursorColumn = 1;
  touch();
  if (d_.cursorRow < kLastScrollingRow) {
    d_.cursorRow = d_.cursorRow + 1;
    cursorMoves(d_);
    return;
  }
  // Rows 1 to 24 scroll; row 25 keeps its content.
  ++d_.scrolls;
  d_.changeRows(0, kLastScrollingRow * 8);
  // Going downwards, each row is read before it is overwritten.
  for (int row = 1; row < kLastScrollingRow; ++row) {
    for (int column = 1; column <= kMaxColumns; ++column) d_.cell(row, column) = d_.cell(row + 1, column);
  }
  blankRow(kLastScrollingRow);
  if (d_.screenKind == ScreenKind::Graphics) {
    constexpr int kScrollEnd = kLastScrollingRow * 8;  // pixel rows 0-191 scroll
    for (int y = 0; y < kScrollEnd - 8; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) d_.pixel(x, y) = d_.pixel(x, y + 8);
    }
    for (int y = kScrollEnd - 8; y < kScrollEnd; ++y) {
      for (int x = 0; x < kGraphicsWidth; ++x) d_.pixel(x, y) = 0;
    }
  }
  // A line step from row 25 also scrolls and ends here, on row 24.
  d_.cursorRow = kLastScrollingRow;
  cursorMoves(d_);
}

void TextScreen::printItem(std::string_view text) {
  if (text.empty()) return;
  const int left = d_.width - d_.cursorColumn + 1;
  // An item that does not fit moves whole to the next line: at width 80 and column 75, six
  // characters fit and seven move. At column 1 a step would only add a blank line, so longer text
  // wraps in writeCharacter.
  if (static_cast<int>(text.size()) > left && d_.cursorColumn != 1) lineStep();
  for (const char c : text) writeCharacter(static_cast<std::uint8_t>(c));
}

void TextScreen::printText(std::string_view text) { printItem(text); }

// The trailing space counts towards the fit.
void TextScreen::printNumber(Single value) { printItem(formatNumber(value) + " "); }

void TextScreen::newLine() { lineStep(); }

void TextScreen::endProgram() {
  lineStep();
  d_.keyLegendShown = false;
  // The display goes back to how it was before the start: a cleared text
  // screen with the cursor home and its mark visible.
  d_.width = 80;
  // This leaves the width alone, hence the assignment before it.
  resetTextScreen();
  setCursorMark(true, CursorShape::Underline);
  throw ProgramEnd{ProgramOutcome{}};
}

void TextScreen::raiseFault(const Fault& fault) {
  const auto site = static_cast<std::uint32_t>(fault.site);
  char address[16];
  // The high and low halves of the site are printed apart: 0x00120034 shows as 0012:0034.
  std::snprintf(address, sizeof address, "%04X:%04X", (site >> 16) & 0xFFFFU, site & 0xFFFFU);
  const std::string message(faultMessage(fault.kind));
  const std::string where = std::string(" at address ") + address;
  lineStep();
  printText(message);
  // A separate item, so the address moves to the next line unbroken when it does not fit after the
  // message.
  printText(where);
  lineStep();
  lineStep();
  d_.keyLegendShown = false;
  d_.cursorVisible = true;
  d_.cursorShape = CursorShape::Underline;
  d_.changeTextRow(d_.cursorRow);
  touch();
  ProgramOutcome outcome;
  outcome.kind = ProgramOutcome::Kind::Fault;
  outcome.fault = fault.kind;
  outcome.report = message + where;
  throw ProgramEnd{outcome};
}

}  // namespace boomerang
