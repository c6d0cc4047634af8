// The text written on the graphics screen, found again so that it can be shown
// as characters: the display keeps the character of every 8 x 8 text cell that
// was written, and a cell counts while every lit pixel of its glyph is still
// there (a line drawn later through it may add pixels, never take them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/Display.h"

namespace boomerang {

// Characters on one text row, from `column` on; single blank cells inside
// belong to the run, two or more end it.
struct TextRun {
  int row = 1;     // 1..25
  int column = 1;  // 1..40, the first character
  std::vector<std::uint8_t> characters;  // code page 437, inner blanks as spaces
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

using PixelPlane = decltype(Display::pixels);

// Whether the character's glyph lights any pixel.
bool hasInk(std::uint8_t character);

std::vector<TextRun> graphicsTextRuns(const Display& display);

// The pixels with the glyphs of the runs taken out (set to colour 0), so that
// the characters can stand in their place.
void eraseGlyphs(const std::vector<TextRun>& runs, PixelPlane& pixels);

}  // namespace boomerang
