// Finding the text of the graphics screen.
#include "host/terminal/GraphicsText.h"

#include <algorithm>

#include "console/Font.h"

namespace boomerang {

namespace {

// Columns are counted in 8-pixel cells, since every glyph is 8 pixels wide.
constexpr int kTextColumns = kGraphicsWidth / 8;

// Whether the glyph recorded at the cell is still drawn there in colour 3.
bool glyphShown(const Display& display, int row, int column) {
  const std::uint8_t character = display.cell(row, column).character;
  // A glyph with no lit pixel would pass the loops below without a single test, so blanks are
  // turned away here; graphicsTextRuns deals with them itself.
  if (!hasInk(character)) return false;
  const Glyph& g = glyph(character);
  const int left = (column - 1) * 8;
  const int top = (row - 1) * 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if ((g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0 && display.pixel(left + x, top + y) != 3) return false;
    }
  }
  return true;
}

}  // namespace

bool hasInk(std::uint8_t character) {
  const Glyph& g = glyph(character);
  return std::any_of(g.begin(), g.end(), [](std::uint8_t bits) { return bits != 0; });
}

std::vector<TextRun> graphicsTextRuns(const Display& display) {
  std::vector<TextRun> runs;
  if (display.screenKind != ScreenKind::Graphics) return runs;
  const int columns = std::min(display.width, kTextColumns);
  for (int row = 1; row <= kRows; ++row) {
    // Points into runs, so it must not outlive a push_back that may move the elements. A run is
    // pushed only while this is null, and the pointer is taken afresh straight after.
    TextRun* open = nullptr;
    int blanks = 0;
    for (int column = 1; column <= columns; ++column) {
      if (glyphShown(display, row, column)) {
        if (open == nullptr) {
          runs.push_back({row, column, {}});
          open = &runs.back();
        } else {
          // The blank is written only once another glyph follows it, so a run never ends in a
          // space. For "A B" from column 3, the blank at column 4 waits until B is found at column
          // 5.
          open->characters.insert(open->characters.end(), static_cast<std::size_t>(blanks), ' ');
        }
        open->characters.push_back(display.cell(row, column).character);
        blanks = 0;
      } else if (open != nullptr && display.cell(row, column).character == ' ' && blanks == 0) {
        blanks = 1;
      } else {
        open = nullptr;
        blanks = 0;
      }
    }
  }
  return runs;
}

void eraseGlyphs(const std::vector<TextRun>& runs, PixelPlane& pixels) {
  for (const TextRun& run : runs) {
    // The i-th character stands i cells right of the run's first, which holds because inner blanks
    // keep their place in the run. The third character of a run at column 3 starts at pixel (3 - 1
    // + 2) * 8 = 32.
    for (std::size_t i = 0; i < run.characters.size(); ++i) {
      const Glyph& g = glyph(run.characters[i]);
      const int left = (run.column - 1 + static_cast<int>(i)) * 8;
      const int top = (run.row - 1) * 8;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if ((g[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0) {
            pixels[static_cast<std::size_t>((top + y) * kGraphicsWidth + left + x)] = 0;
          }
        }
      }
    }
  }
}

}  // namespace boomerang
