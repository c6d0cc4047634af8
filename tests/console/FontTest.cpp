// The font's shape rules: space between neighbouring characters, descenders
// only where a letter has one, and a glyph for every printable code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/Font.h"

namespace boomerang {
namespace {

// Checks the glyphs as bit patterns: eight bytes from top to bottom, with bit 7 at the left edge
// and bit 0 at the right. The two helpers tell whether a glyph touches its bottom row or right
// column, the edges that keep neighbouring characters apart. The tests walk the printable codes 33
// to 126 and treat the space and the codes outside that range separately.
bool bottomRowLit(const Glyph& g) { return g[7] != 0; }
bool rightColumnLit(const Glyph& g) {
  for (const std::uint8_t row : g) {
    if ((row & 1) != 0) return true;
  }
  return false;
}

// Both comparisons work in both directions: a listed character must reach the edge and an unlisted
// one must not. Only the underscore may touch the right column, so that a row of them joins into
// one line.
TEST(Font, LeavesTheRightColumnAndBottomRowBlankExceptForDescenders) {
  const std::string descenders = ",;gjpqy_";
  for (int code = 33; code <= 126; ++code) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    const char c = static_cast<char>(code);
    EXPECT_EQ(rightColumnLit(g), c == '_') << "'" << c << "'";
    EXPECT_EQ(bottomRowLit(g), descenders.find(c) != std::string::npos) << "'" << c << "'";
  }
}

TEST(Font, GivesEveryPrintableCharacterItsOwnVisibleGlyph) {
  EXPECT_EQ(glyph(' '), Glyph{});
  std::set<Glyph> seen;
  for (int code = 33; code <= 126; ++code) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    EXPECT_NE(g, Glyph{}) << static_cast<char>(code);
    // insert() reports false when an equal glyph is already in the set, which exposes two
    // characters with the same shape.
    EXPECT_TRUE(seen.insert(g).second) << "'" << static_cast<char>(code) << "' looks like another character";
  }
}

// Codes 0 and 255 are the exceptions: they are blank like the space and do not show the
// placeholder.
TEST(Font, ShowsOtherCodesAsOnePlaceholderUnlikeAnyPrintableGlyph) {
  const Glyph& placeholder = glyph(1);
  EXPECT_NE(placeholder, Glyph{});
  for (const int code : {2, 31, 127, 128, 200, 254}) EXPECT_EQ(glyph(static_cast<std::uint8_t>(code)), placeholder) << code;
  for (int code = 32; code <= 126; ++code) EXPECT_NE(glyph(static_cast<std::uint8_t>(code)), placeholder) << code;
  EXPECT_EQ(glyph(0), Glyph{});
  EXPECT_EQ(glyph(255), Glyph{});
}

// 0xCC is 11001100, two stems of two pixels each, and 0xFC is 11111100, the bar that joins them.
// The last two columns and the bottom row stay blank.
TEST(Font, DrawsTheLetterHAsTwoStemsAndABar) {
  // Bit 7 is the leftmost pixel.
  const Glyph expected = {0xCC, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0xCC, 0x00};
  EXPECT_EQ(glyph('H'), expected);
}

}  // namespace
}  // namespace boomerang
