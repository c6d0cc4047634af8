// Several pixels in one terminal cell: the glyph sets that split a cell into
// dots (half blocks, quadrants, sextants, braille), the choice among them, and
// the encoder that turns a cell's dots into one glyph with one foreground and
// one background colour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace boomerang {

enum class PixelMode : std::uint8_t {
  Blocks,     // upper and lower half blocks: 1 x 2 dots a cell
  Quadrants,  // 2 x 2
  Sextants,   // 2 x 3, the block sextants of Unicode 13
  Braille,    // 2 x 4, the braille patterns
};

struct CellShape {
  int width = 1;   // dots across a cell
  int height = 2;  // dots down a cell
};
CellShape cellShape(PixelMode mode);

// Dots of a cell are square when a cell is twice as tall as wide.
inline bool squareDots(PixelMode mode) { return mode == PixelMode::Blocks || mode == PixelMode::Braille; }

// The --pixels choice: "blocks", "quadrants", "sextants", "braille", or
// "auto", which takes braille where the locale's characters are UTF-8 (from
// `localeName`, the first set of LC_ALL, LC_CTYPE, LANG) and the font is not
// the text console's, else half blocks. Nothing for an unknown choice.
std::optional<PixelMode> choosePixelMode(const std::string& choice, const std::string& localeName,
                                         const std::string& term);

// The locale that decides the character set: the first of LC_ALL, LC_CTYPE
// and LANG that is set.
std::string characterLocale();

struct EncodedCell {
  char32_t glyph = U' ';
  std::uint8_t ink = 0;    // the colour of the glyph's dots
  std::uint8_t paper = 0;  // the colour around them
  friend bool operator==(const EncodedCell&, const EncodedCell&) = default;
};

// One cell from its dots, row-major, cellShape(mode) of them, each a colour
// number 0-3 with 0 the background. The two most present colours are kept
// (ties to the higher number); a dot of any other colour takes the ink, so a
// lone point of a third colour still shows. Paper is the background where it
// is one of the two. A cell of one colour is a space on that colour. Braille,
// whose dots are thin, keeps the background as paper and draws every lit dot
// in the most present lit colour.
EncodedCell encodeCell(PixelMode mode, std::span<const std::uint8_t> dots);

}  // namespace boomerang
