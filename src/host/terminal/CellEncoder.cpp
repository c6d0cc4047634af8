// The cell encoder and the glyph sets it draws with.
#include "host/terminal/CellEncoder.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace boomerang {

namespace {

// Quadrant blocks by which quarters are lit: bit 0 upper left, 1 upper
// right, 2 lower left, 3 lower right.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588',
};
constexpr std::array<char32_t, 4> kHalves = {U' ', U'\u2580', U'\u2584', U'\u2588'};

// The sextants run from U+1FB00 in the order of their bits (bit 0 upper left,
// 1 upper right, 2 middle left, ... 5 lower right), leaving out the four
// patterns that older blocks already give: empty, full, left and right half.
char32_t sextant(unsigned mask) {
  constexpr unsigned kLeftHalf = 0b010101;
  constexpr unsigned kRightHalf = 0b101010;
  if (mask == 0) return U' ';
  if (mask == 0b111111) return U'\u2588';
  if (mask == kLeftHalf) return U'\u258C';
  if (mask == kRightHalf) return U'\u2590';
  unsigned index = mask - 1;
  if (mask > kLeftHalf) --index;
  if (mask > kRightHalf) --index;
  return static_cast<char32_t>(0x1FB00 + index);
}

// Braille dot bits by dot position, row-major over two columns and four rows.
constexpr std::array<unsigned, 8> kBrailleBits = {0x01, 0x08, 0x02, 0x10, 0x04, 0x20, 0x40, 0x80};

char32_t glyphOf(PixelMode mode, unsigned mask) {
  switch (mode) {
    case PixelMode::Blocks: return kHalves[mask & 3];
    case PixelMode::Quadrants: return kQuadrants[mask & 15];
    case PixelMode::Sextants: return sextant(mask & 63);
    case PixelMode::Braille: {
      unsigned bits = 0;
      for (std::size_t i = 0; i < kBrailleBits.size(); ++i) {
        if (mask & (1u << i)) bits |= kBrailleBits[i];
      }
      return static_cast<char32_t>(0x2800 + bits);
    }
  }
  return U' ';
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

CellShape cellShape(PixelMode mode) {
  switch (mode) {
    case PixelMode::Blocks: return {1, 2};
    case PixelMode::Quadrants: return {2, 2};
    case PixelMode::Sextants: return {2, 3};
    case PixelMode::Braille: return {2, 4};
  }
  return {};
}

std::optional<PixelMode> choosePixelMode(const std::string& choice, const std::string& localeName,
                                         const std::string& term) {
  if (choice == "blocks") return PixelMode::Blocks;
  if (choice == "quadrants") return PixelMode::Quadrants;
  if (choice == "sextants") return PixelMode::Sextants;
  if (choice == "braille") return PixelMode::Braille;
  if (choice != "auto") return std::nullopt;
  const std::string locale = lowered(localeName);
  const bool utf8 = locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  // The text console's fonts hold the half blocks but seldom the braille patterns.
  const bool textConsole = term == "linux" || term.starts_with("linux-");
  return utf8 && !textConsole ? PixelMode::Braille : PixelMode::Blocks;
}

std::string characterLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

EncodedCell encodeCell(PixelMode mode, std::span<const std::uint8_t> dots) {
  std::array<int, 4> counts{};
  for (const std::uint8_t dot : dots) ++counts[dot & 3];
  const auto more = [&counts](int a, int b) { return counts[a] > counts[b] || (counts[a] == counts[b] && a > b); };
  int first = -1, second = -1;
  for (int c = 0; c < 4; ++c) {
    if (counts[c] == 0) continue;
    if (first < 0 || more(c, first)) {
      second = first;
      first = c;
    } else if (second < 0 || more(c, second)) {
      second = c;
    }
  }
  if (first < 0) return {};
  if (mode == PixelMode::Braille) {
    // Braille dots are thin: a coloured paper would stand out as a solid
    // block among them, so the paper is the background and every lit dot
    // takes the most frequent lit colour.
    int ink = 0;
    for (int c = 1; c < 4; ++c) {
      if (counts[c] > 0 && (ink == 0 || more(c, ink))) ink = c;
    }
    unsigned mask = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
      if ((dots[i] & 3) != 0) mask |= 1u << i;
    }
    return {mask == 0 ? U' ' : glyphOf(mode, mask), static_cast<std::uint8_t>(ink), 0};
  }
  if (second < 0) return {U' ', static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first)};
  const int paper = second == 0 ? 0 : first;
  const int ink = paper == first ? second : first;
  unsigned mask = 0;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if ((dots[i] & 3) != paper) mask |= 1u << i;
  }
  return {glyphOf(mode, mask), static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(paper)};
}

}  // namespace boomerang
