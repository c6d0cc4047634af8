// Rendering of the text screen with the font and of the graphics screen with
// its palette.
#include "host/common/RgbImage.h"

#include <algorithm>

#include "console/Font.h"

namespace boomerang {

namespace {

// Turns a Display into RGB pixels with one of two painters: glyph cells for text, palette look-ups
// for graphics. A full render sizes a fresh image and hands it to the painter that the screen kind
// selects. A partial render first compares the image's size with what the display now needs, then
// runs the same painter over a band of rows. The painters check no sizes themselves, so the image
// must be sized before they run.
constexpr int kCellSize = 8;

// The pixel rows of a cell that the cursor mark covers, from the top.
int cursorFirstRow(CursorShape shape) { return shape == CursorShape::LowerHalf ? 4 : 6; }

// Text rows and columns count from 1, and lastRow is included. The image's width sets the column
// count: 640 pixels give 80 cells, 320 give 40.
void renderText(const Display& display, bool blinkOn, RgbImage& image, int firstRow = 1, int lastRow = kRows) {
  const int columns = image.width / kCellSize;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = display.cell(row, column);
      const Rgb foreground = kPcColours[static_cast<std::size_t>(foregroundOf(cell.attribute))];
      const Rgb background = kPcColours[static_cast<std::size_t>(backgroundOf(cell.attribute))];
      const bool hidden = blinks(cell.attribute) && !blinkOn;
      const Glyph& shape = glyph(cell.character);
      const bool cursorHere = display.cursorVisible && blinkOn && row == display.cursorRow &&
                              column == display.cursorColumn;
      // Without a cursor here the mark starts at 8, a row that y never reaches. A lower-half
      // cursor starts at 4 and fills rows 4 to 7 over the glyph.
      const int cursorFrom = cursorHere ? cursorFirstRow(display.cursorShape) : kCellSize;
      const int x0 = (column - 1) * kCellSize;
      const int y0 = (row - 1) * kCellSize;
      for (int y = 0; y < kCellSize; ++y) {
        const std::uint8_t bits = hidden ? 0 : shape[static_cast<std::size_t>(y)];
        for (int x = 0; x < kCellSize; ++x) {
          // The top bit is the leftmost pixel: bits of 0x81 light x = 0 and x = 7.
          const bool lit = y >= cursorFrom || (bits & (0x80 >> x)) != 0;
          image.at(x0 + x, y0 + y) = lit ? foreground : background;
        }
      }
    }
  }
}

// The rows from top up to, but not including, bottom form one unbroken run of indices, which holds
// only while the image is exactly kGraphicsWidth wide.
void renderGraphics(const Display& display, RgbImage& image, int top = 0, int bottom = kGraphicsHeight) {
  const std::array<int, 4> numbers = graphicsColourNumbers(display);
  std::array<Rgb, 4> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = kPcColours[static_cast<std::size_t>(numbers[i])];
  const auto end = static_cast<std::size_t>(bottom) * kGraphicsWidth;
  for (auto i = static_cast<std::size_t>(top) * kGraphicsWidth; i < end; ++i) {
    image.pixels[i] = colours[display.pixels[i] & 3];
  }
}

}  // namespace

RgbImage renderDisplay(const Display& display, bool blinkOn) {
  RgbImage image;
  const bool wide = display.screenKind == ScreenKind::Text && display.width != 40;
  image.width = wide ? kMaxColumns * kCellSize : kGraphicsWidth;
  image.height = kGraphicsHeight;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (display.screenKind == ScreenKind::Graphics) {
    renderGraphics(display, image);
  } else {
    renderText(display, blinkOn, image);
  }
  return image;
}

void renderDisplayRows(const Display& display, bool blinkOn, RgbImage& image, int top, int bottom) {
  const bool wide = display.screenKind == ScreenKind::Text && display.width != 40;
  const int width = wide ? kMaxColumns * kCellSize : kGraphicsWidth;
  if (image.width != width || image.height != kGraphicsHeight) {
    image = renderDisplay(display, blinkOn);
    return;
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, kGraphicsHeight);
  if (top >= bottom) return;
  if (display.screenKind == ScreenKind::Graphics) {
    renderGraphics(display, image, top, bottom);
  } else {
    // Widens the band to whole cells: pixel rows 10 up to 17 give text rows 2 to 3, so pixel rows
    // 8 to 23 are repainted.
    renderText(display, blinkOn, image, top / kCellSize + 1, (bottom + kCellSize - 1) / kCellSize);
  }
}

}  // namespace boomerang
