// The cell encoder on small fixtures of dots, one glyph set at a time, and
// the choice of the glyph set.
#include "host/terminal/CellEncoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace boomerang {
namespace {

// Gives the encoder the dots of one character cell and checks the glyph, ink and paper it picks,
// for each of the four glyph sets. A second test goes through the sextant patterns to show that no
// two share a glyph, and a third checks how the set is chosen from the user's choice, the locale
// and the terminal's name.
TEST(CellEncoder, KeepsTheTwoMostPresentColoursAndLetsOthersTakeTheInk) {
  // Dots are colour numbers, left to right and then down, with 0 as the background; the expected
  // cell is glyph, ink, paper. In Quadrants {2, 2, 3, 3} there is no background and the count is
  // even, so the higher colour 3 becomes paper and the 2s ink the upper half. In Braille {0, 0, 0,
  // 0, 2, 2, 1, 0} three dots are raised, and all take colour 2 because it has two of them.
  const struct {
    PixelMode mode;
    std::vector<std::uint8_t> dots;
    EncodedCell expected;
  } cases[] = {
      {PixelMode::Blocks, {3, 0}, {U'\u2580', 3, 0}},
      {PixelMode::Blocks, {0, 2}, {U'\u2584', 2, 0}},
      {PixelMode::Blocks, {0, 0}, {U' ', 0, 0}},
      {PixelMode::Blocks, {1, 1}, {U' ', 1, 1}},
      {PixelMode::Quadrants, {3, 0, 0, 3}, {U'\u259A', 3, 0}},
      {PixelMode::Quadrants, {0, 0, 0, 1}, {U'\u2597', 1, 0}},
      // No background: the more frequent colour (ties to the higher) is the paper.
      {PixelMode::Quadrants, {2, 2, 3, 3}, {U'\u2580', 2, 3}},
      {PixelMode::Quadrants, {1, 3, 3, 3}, {U'\u2598', 1, 3}},
      // A third and a fourth colour show in the ink.
      {PixelMode::Braille, {0, 0, 0, 0, 0, 1, 2, 3}, {U'\u28E0', 3, 0}},
      {PixelMode::Braille, {0, 0, 0, 0, 0, 0, 3, 3}, {U'\u28C0', 3, 0}},
      {PixelMode::Braille, {3, 0, 0, 0, 0, 0, 0, 0}, {U'\u2801', 3, 0}},
      {PixelMode::Braille, {0, 3, 0, 0, 0, 0, 0, 0}, {U'\u2808', 3, 0}},
      {PixelMode::Braille, {0, 0, 3, 0, 0, 3, 0, 0}, {U'\u2822', 3, 0}},
      // Braille's paper is the background, whatever else is there.
      {PixelMode::Braille, {3, 3, 3, 3, 3, 3, 3, 3}, {U'\u28FF', 3, 0}},
      {PixelMode::Braille, {2, 2, 2, 3, 3, 3, 3, 3}, {U'\u28FF', 3, 0}},
      {PixelMode::Braille, {0, 0, 0, 0, 2, 2, 1, 0}, {U'\u2864', 2, 0}},
      {PixelMode::Braille, {0, 0, 0, 0, 0, 0, 0, 0}, {U' ', 0, 0}},
      {PixelMode::Braille, {0, 3, 3, 3, 3, 3, 3, 3}, {U'\u28FE', 3, 0}},
      // Sextants: the numbering skips the patterns of the older blocks.
      {PixelMode::Sextants, {3, 0, 0, 0, 0, 0}, {U'\U0001FB00', 3, 0}},
      {PixelMode::Sextants, {0, 0, 3, 0, 3, 0}, {U'\U0001FB13', 3, 0}},
      {PixelMode::Sextants, {3, 0, 3, 0, 3, 0}, {U'\u258C', 3, 0}},
      {PixelMode::Sextants, {0, 3, 3, 0, 3, 0}, {U'\U0001FB14', 3, 0}},
      {PixelMode::Sextants, {3, 3, 3, 0, 3, 0}, {U'\U0001FB15', 3, 0}},
      {PixelMode::Sextants, {3, 0, 0, 3, 0, 3}, {U'\U0001FB27', 3, 0}},
      {PixelMode::Sextants, {0, 3, 0, 3, 0, 3}, {U'\u2590', 3, 0}},
      {PixelMode::Sextants, {3, 3, 0, 3, 0, 3}, {U'\U0001FB28', 3, 0}},
      {PixelMode::Sextants, {0, 3, 3, 3, 3, 3}, {U'\U0001FB3B', 3, 0}},
  };
  for (const auto& c : cases) {
    // Catches a wrongly typed row before it is encoded: the sets take 2, 4, 6 or 8 dots to a cell.
    ASSERT_EQ(c.dots.size(), static_cast<std::size_t>(cellShape(c.mode).width * cellShape(c.mode).height));
    const EncodedCell cell = encodeCell(c.mode, c.dots);
    // Comparing the glyph as a number first makes a failure print its code point; the whole cell
    // is compared after it.
    EXPECT_EQ(static_cast<std::uint32_t>(cell.glyph), static_cast<std::uint32_t>(c.expected.glyph))
        << "mode " << static_cast<int>(c.mode) << ", case " << (&c - cases);
    EXPECT_EQ(cell, c.expected) << "case " << (&c - cases);
  }
}

TEST(CellEncoder, EverySextantPatternHasItsOwnGlyph) {
  std::vector<char32_t> seen;
  // Masks 1 to 62 leave out the empty and the full cell.
  for (std::uint8_t mask = 1; mask < 63; ++mask) {
    std::vector<std::uint8_t> dots(6);
    // Bit i stands for dot i, so mask 21 (bits 0, 2 and 4) is the left column and mask 42 the
    // right one.
    for (int i = 0; i < 6; ++i) dots[static_cast<std::size_t>(i)] = (mask >> i) & 1 ? 3 : 0;
    const char32_t glyph = encodeCell(PixelMode::Sextants, dots).glyph;
    // The two half columns keep their older block characters. The other 60 patterns must fall in
    // U+1FB00 to U+1FB3B, which has exactly 60 places, so with no repeats the range is filled.
    if (glyph != U'\u258C' && glyph != U'\u2590') {
      EXPECT_GE(glyph, U'\U0001FB00');
      EXPECT_LE(glyph, U'\U0001FB3B');
    }
    for (const char32_t other : seen) EXPECT_NE(glyph, other) << int{mask};
    seen.push_back(glyph);
  }
}

TEST(CellEncoder, ChoosesBrailleForUtf8AndHalfBlocksElsewhere) {
  // Only "auto" looks at the locale and the terminal. It takes both spellings, "UTF-8" and "utf8",
  // treats an empty locale as not UTF-8, and gives the linux terminal half blocks even with UTF-8.
  // A set asked for by name is kept whatever the other two say, as with sextants under "C" on
  // linux.
  const struct {
    const char* choice;
    const char* locale;
    const char* term;
    std::optional<PixelMode> expected;
  } cases[] = {
      {"auto", "C.UTF-8", "xterm-256color", PixelMode::Braille},
      {"auto", "en_GB.utf8", "tmux-256color", PixelMode::Braille},
      {"auto", "C", "xterm-256color", PixelMode::Blocks},
      {"auto", "", "xterm", PixelMode::Blocks},
      {"auto", "de_DE.ISO-8859-1", "xterm", PixelMode::Blocks},
      {"auto", "C.UTF-8", "linux", PixelMode::Blocks},
      {"sextants", "C", "linux", PixelMode::Sextants},
      {"quadrants", "C.UTF-8", "xterm", PixelMode::Quadrants},
      {"braille", "C", "xterm", PixelMode::Braille},
      {"blocks", "C.UTF-8", "xterm", PixelMode::Blocks},
      {"dots", "C.UTF-8", "xterm", std::nullopt},
  };
  for (const auto& c : cases) {
    // An unknown name such as "dots" must give no mode at all, so that the caller can tell it from
    // a valid choice.
    EXPECT_EQ(choosePixelMode(c.choice, c.locale, c.term), c.expected) << c.choice << " " << c.locale << " " << c.term;
  }
}

}  // namespace
}  // namespace boomerang
