// The end notice, in the screens' own font.
#include "host/window/EndNotice.h"

#include <cstring>

#include "console/Font.h"

namespace boomerang {

namespace {

// Overwrites the bottom eight pixel rows of a picture with one centred line of text. The picture's
// width picks the wording, and each pixel is then set to ink or paper from the font's glyph bits.
// Pictures smaller than one character cell are left alone.
constexpr int kCell = 8;

}  // namespace

const char* endNoticeText(int pictureWidth) {
  return pictureWidth >= 80 * kCell ? "The program has ended. Press a key or close the window to quit."
                                    : "Press a key or close the window to quit";
}

void drawEndNotice(RgbImage& picture) {
  if (picture.width < kCell || picture.height < kCell) return;
  const char* text = endNoticeText(picture.width);
  const int length = static_cast<int>(std::strlen(text));
  const int columns = picture.width / kCell;
  // The 63 characters of the long text start at column 8 of 80; the short text's 39 start at
  // column 0 of 40.
  const int first = length < columns ? (columns - length) / 2 : 0;
  const Rgb paper = kPcColours[7], ink = kPcColours[0];
  const int top = picture.height - kCell;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int column = x / kCell - first;
      bool lit = false;
      if (column >= 0 && column < length) {
        const Glyph& shape = glyph(static_cast<std::uint8_t>(text[column]));
        // The top bit of a glyph row is its leftmost pixel.
        lit = (shape[static_cast<std::size_t>(y)] & (0x80 >> (x % kCell))) != 0;
      }
      picture.at(x, top + y) = lit ? ink : paper;
    }
  }
}

}  // namespace boomerang
