// Finding the text of the graphics screen again: runs of characters, what
// ends a run, and cells whose glyph is no longer all there.
#include "host/terminal/GraphicsText.h"

#include <gtest/gtest.h>

#include "console/Console.h"
#include "console/Font.h"

namespace boomerang {
namespace {

TextRun run(int row, int column, const std::string& text) {
  return {row, column, std::vector<std::uint8_t>(text.begin(), text.end())};
}

TEST(GraphicsText, FindsRunsOfCharactersThatAreStillDrawn) {
  Display d;
  GraphicsScreen graphics(d);
  TextScreen text(d);
  graphics.selectGraphicsScreen();
  text.printText("E= 30   go");
  text.newLine();
  text.printText("x");
  text.moveCursor(25, 3);
  text.printText("Press a key.");
  EXPECT_EQ(graphicsTextRuns(d),
            (std::vector<TextRun>{run(1, 1, "E= 30"), run(1, 9, "go"), run(2, 1, "x"), run(25, 3, "Press a key.")}));

  // A line drawn through a glyph adds pixels: still the character. A pixel of
  // the glyph drawn over in the background: no longer it.
  graphics.drawLine(0, 3, 319, 3);
  graphics.setPixel(8 * 8 + 1, 4, 0);
  EXPECT_EQ(graphicsTextRuns(d),
            (std::vector<TextRun>{run(1, 1, "E= 30"), run(1, 10, "o"), run(2, 1, "x"), run(25, 3, "Press a key.")}));

  PixelPlane pixels = d.pixels;
  eraseGlyphs(graphicsTextRuns(d), pixels);
  const std::string label = "E= 30";
  for (int x = 0; x < 40; ++x) {
    const bool inGlyph = (glyph(static_cast<std::uint8_t>(label[static_cast<std::size_t>(x / 8)]))[3] & (0x80 >> (x % 8))) != 0;
    EXPECT_EQ(pixels[static_cast<std::size_t>(3 * kGraphicsWidth + x)], inGlyph ? 0 : 3) << "the line stays beside the glyphs";
  }
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)], 0);
  }
}

TEST(GraphicsText, FindsNothingOnTheTextScreenOrInPlainPixels) {
  Display d;
  TextScreen(d).printText("menu");
  EXPECT_TRUE(graphicsTextRuns(d).empty());
  Display g;
  GraphicsScreen(g).selectGraphicsScreen();
  for (int y = 0; y < 8; ++y) GraphicsScreen(g).drawLine(0, y, 7, y);
  EXPECT_TRUE(graphicsTextRuns(g).empty());
}

}  // namespace
}  // namespace boomerang
