// Code page 437 in Unicode and back.
#include "host/common/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace boomerang {
namespace {

TEST(Cp437, ShowsTheGlyphsOfThePc) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {
      {0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},  {13, U'\u266A'}, {27, U'\u2190'},
      {31, U'\u25BC'}, {'A', U'A'},     {127, U'\u2302'}, {130, U'\u00E9'}, {179, U'\u2502'},
      {201, U'\u2554'}, {219, U'\u2588'}, {223, U'\u2580'}, {225, U'\u00DF'}, {254, U'\u25A0'},
      {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

// 0x20 and up leaves out the C0 controls, and the second half of the test leaves out 0x7F and the
// C1 controls up to 0x9F. The no-break space U+00A0 of code 255 just passes.
TEST(Cp437, EveryCodeIsAPrintableGlyphOfItsOwn) {
  // A set keeps one copy of equal glyphs, so its size counts the distinct ones.
  std::set<char32_t> glyphs;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0)) << code;
    glyphs.insert(glyph);
  }
  // Only the code 0 shows as the blank of 32.
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, TypedCharactersFindTheirCode) {
  // The round trip starts at 128 because it cannot hold for every low code: 0 and 32 share one
  // glyph, so that glyph can lead back to only one of them.
  for (int code = 128; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
  EXPECT_EQ(unicodeToCp437(U'z'), 'z');
  EXPECT_EQ(unicodeToCp437(U'\u03B2'), 225);  // beta, as keyboards type the sharp s of the table
  EXPECT_FALSE(unicodeToCp437(U'\u20AC').has_value());
}

TEST(Cp437, EncodesUtf8) {
  std::string out;
  // One character for each UTF-8 length from one to four bytes; U+00E9, for example, becomes C3
  // A9.
  for (const char32_t c : {U'A', U'\u00E9', U'\u2554', U'\U0001F600'}) appendUtf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace boomerang
