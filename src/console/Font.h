// The 8 x 8 font of the screens: one glyph per code page 437 code, eight rows
// of eight pixels, bit 7 of each row the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace boomerang {

using Glyph = std::array<std::uint8_t, 8>;

const Glyph& glyph(std::uint8_t code);

}  // namespace boomerang
