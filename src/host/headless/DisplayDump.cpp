// The display dump writer.
#include "host/headless/DisplayDump.h"

#include <algorithm>

namespace boomerang {

namespace {

// Writes a display as lines of text by appending to one string. The screen kind picks the text or
// the graphics writer; both put the mode and their settings first, then the shared cursor line,
// then the cells or pixels row by row. The closing "end" line is added once for both.
void appendCursor(const Display& display, std::string& out) {
  out += "cursor " + std::to_string(display.cursorRow) + " " + std::to_string(display.cursorColumn) +
         (display.cursorVisible ? " visible\n" : " hidden\n");
}

void dumpText(const Display& display, std::string& out) {
  // The width is forced into 1 to kMaxColumns before it is printed, so the header agrees with the
  // length of the rows below.
  const int width = std::clamp(display.width, 1, kMaxColumns);
  out += "mode text\nwidth " + std::to_string(width) + "\n";
  appendCursor(display, out);
  out += "text\n";
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const std::uint8_t c = display.cell(row, column).character;
      out += c >= 32 && c <= 126 ? static_cast<char>(c) : '?';
    }
    out += '\n';
  }
  out += "attributes\n";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const std::uint8_t a = display.cell(row, column).attribute;
      // High half first: attribute 0x1E is written as "1E".
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
}

void dumpGraphics(const Display& display, std::string& out) {
  out += "mode graphics\nbackground " + std::to_string(display.graphicsBackground) + "\npalette " +
         std::to_string(display.palette) + "\n";
  appendCursor(display, out);
  out += "pixels\n";
  for (int y = 0; y < kGraphicsHeight; ++y) {
    // The mask keeps each pixel to one digit from 0 to 3.
    for (int x = 0; x < kGraphicsWidth; ++x) out += static_cast<char>('0' + (display.pixel(x, y) & 3));
    out += '\n';
  }
}

}  // namespace

std::string dumpDisplay(const Display& display) {
  std::string out;
  // Only a size hint, as the string still grows when needed.
  out.reserve(display.screenKind == ScreenKind::Graphics ? 66000 : 6000);
  if (display.screenKind == ScreenKind::Graphics) {
    dumpGraphics(display, out);
  } else {
    dumpText(display, out);
  }
  out += "end\n";
  return out;
}

}  // namespace boomerang
