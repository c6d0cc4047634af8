// The display as the user sees it: glyph cells in their attribute's colours,
// the blink, the cursor mark, and the graphics palettes.
#include <gtest/gtest.h>

#include "console/Font.h"
#include "host/common/RgbImage.h"

namespace boomerang {
namespace {

Rgb pc(int colour) { return kPcColours[static_cast<std::size_t>(colour)]; }

// The cell's 64 pixels as '#' (foreground) and '.' (background), failing on any other colour.
std::string cellArt(const RgbImage& image, int row, int column, Rgb foreground, Rgb background) {
  std::string art;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Rgb p = image.at((column - 1) * 8 + x, (row - 1) * 8 + y);
      art += p == foreground ? '#' : p == background ? '.' : '?';
    }
    art += '\n';
  }
  return art;
}

// The expected picture, taken straight from the font. Rows from cursorFrom down are solid
// foreground, as under a cursor mark; the default 8 lies below the last row and so means no mark.
std::string glyphArt(const Glyph& g, int cursorFrom = 8) {
  std::string art;
  for (int y = 0; y < 8; ++y) {
    // The highest bit of a row byte is its leftmost pixel, hence 0x80 shifted right by x.
    for (int x = 0; x < 8; ++x) art += y >= cursorFrom || (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? '#' : '.';
    art += '\n';
  }
  return art;
}

// Only the width is set; the tests rely on the defaults of Display for the rest, such as blank
// cells.
Display textDisplay(int width) {
  Display d;
  d.width = width;
  return d;
}

TEST(RenderDisplay, SizesThePictureByScreen) {
  struct Case {
    ScreenKind kind;
    int width;
    int pixelsWide;
  };
  // Each column is 8 pixels wide, so 80 columns make 640 and 40 make 320; the height is 200 in
  // each case.
  for (const Case c : {Case{ScreenKind::Text, 80, 640}, Case{ScreenKind::Text, 40, 320},
                       Case{ScreenKind::Graphics, 40, 320}}) {
    Display d = textDisplay(c.width);
    d.screenKind = c.kind;
    const RgbImage image = renderDisplay(d);
    EXPECT_EQ(image.width, c.pixelsWide);
    EXPECT_EQ(image.height, 200);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.pixelsWide) * 200);
  }
}

// The low four bits of the attribute are the foreground and the next three the background: 0x1E is
// 14 on 1, 0x71 is 1 on 7. Two neighbours with different colours would show a cell drawn one
// column off.
TEST(RenderDisplay, DrawsAGlyphInItsCellInTheAttributesColours) {
  Display d = textDisplay(80);
  d.cell(3, 80) = {'G', 0x1E};  // yellow on blue, in the last column
  d.cell(3, 79) = {'A', 0x71};  // blue on white
  const RgbImage image = renderDisplay(d);
  EXPECT_EQ(cellArt(image, 3, 80, pc(14), pc(1)), glyphArt(glyph('G')));
  EXPECT_EQ(cellArt(image, 3, 79, pc(1), pc(7)), glyphArt(glyph('A')));
  EXPECT_EQ(cellArt(image, 3, 78, pc(7), pc(0)), glyphArt(Glyph{}));  // a default cell: white on black blank
}

TEST(RenderDisplay, PlacesTheFortyColumnCellsOnTheNarrowPicture) {
  Display d = textDisplay(40);
  // The last cell of the 40 column screen covers x 312 to 319 and y 192 to 199, the bottom right
  // corner of the picture.
  d.cell(25, 40) = {'#', 0x4F};
  const RgbImage image = renderDisplay(d);
  EXPECT_EQ(cellArt(image, 25, 40, pc(15), pc(4)), glyphArt(glyph('#')));
}

TEST(RenderDisplay, ShowsOnlyTheBackgroundOfBlinkingCharactersInTheOffPhase) {
  Display d = textDisplay(80);
  // Bit 0x80 means blinking and is no part of the background: 0xAF still gives background 2, not
  // 10.
  d.cell(1, 1) = {'H', 0x80 | 0x2F};  // blinking bright white on green
  d.cell(1, 2) = {'H', 0x2F};
  const RgbImage on = renderDisplay(d, true);
  const RgbImage off = renderDisplay(d, false);
  EXPECT_EQ(cellArt(on, 1, 1, pc(15), pc(2)), glyphArt(glyph('H')));
  EXPECT_EQ(cellArt(off, 1, 1, pc(15), pc(2)), glyphArt(Glyph{}));
  // Without the blink bit the character stays visible in the off phase.
  EXPECT_EQ(cellArt(off, 1, 2, pc(15), pc(2)), glyphArt(glyph('H')));
}

TEST(RenderDisplay, DrawsTheCursorMarkOverTheCellInItsForeground) {
  struct Case {
    CursorShape shape;
    bool visible;
    bool blinkOn;
    int firstRow;  // 8: no mark
  };
  // The underline fills rows 6 and 7, the lower half rows 4 to 7. The last two cases show that the
  // mark needs both a visible cursor and the on phase.
  for (const Case c : {Case{CursorShape::Underline, true, true, 6}, Case{CursorShape::LowerHalf, true, true, 4},
                       Case{CursorShape::Underline, true, false, 8}, Case{CursorShape::LowerHalf, false, true, 8}}) {
    Display d = textDisplay(80);
    d.cell(9, 45) = {'1', 0x17};
    d.cursorRow = 9;
    d.cursorColumn = 45;
    d.cursorShape = c.shape;
    d.cursorVisible = c.visible;
    const RgbImage image = renderDisplay(d, c.blinkOn);
    EXPECT_EQ(cellArt(image, 9, 45, pc(7), pc(1)), glyphArt(glyph('1'), c.firstRow))
        << "first row " << c.firstRow;
    // The cell to the right must stay blank, so the mark keeps to its own cell.
    EXPECT_EQ(cellArt(image, 9, 46, pc(7), pc(0)), glyphArt(Glyph{}));
  }
}

TEST(RenderDisplay, ShowsGraphicsColourNumbersThroughBackgroundAndPalette) {
  struct Case {
    int background;
    int palette;
    std::array<int, 4> shown;
  };
  // Number 0 shows the background, numbers 1 to 3 the palette's colours. Palette 2 gives 2, 4, 6;
  // palette 3 gives 3, 5, 7. With background 9 and palette 1 the numbers 1 to 3 show as 11, 13,
  // 15.
  for (const Case c : {Case{1, 3, {1, 3, 5, 7}}, Case{0, 2, {0, 2, 4, 6}}, Case{9, 1, {9, 11, 13, 15}}}) {
    Display d;
    d.screenKind = ScreenKind::Graphics;
    d.width = 40;
    d.graphicsBackground = c.background;
    d.palette = c.palette;
    for (int x = 0; x < 4; ++x) d.pixel(x, 0) = static_cast<std::uint8_t>(x);
    // The very last pixel, to catch a wrong row length or a picture that ends early.
    d.pixel(319, 199) = 2;
    const RgbImage image = renderDisplay(d);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.at(x, 0), pc(c.shown[static_cast<std::size_t>(x)])) << x;
    EXPECT_EQ(image.at(319, 199), pc(c.shown[2]));
    // A pixel nobody set holds number 0 and therefore shows the background.
    EXPECT_EQ(image.at(160, 100), pc(c.shown[0]));
  }
}

TEST(RenderDisplay, IgnoresTheTextCellsOnTheGraphicsScreen) {
  Display d;
  d.screenKind = ScreenKind::Graphics;
  d.cell(1, 1) = {'X', 0x7F};
  d.cursorVisible = true;
  const RgbImage image = renderDisplay(d);
  const Rgb background = pc(d.graphicsBackground);
  // ASSERT ends the test at the first wrong pixel instead of reporting thousands of them.
  for (const Rgb& p : image.pixels) ASSERT_EQ(p, background);
}

}  // namespace
}  // namespace boomerang
