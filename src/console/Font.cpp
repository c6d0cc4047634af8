// Placeholder font: every code a hollow box, until the drawn font lands.
#include "console/Font.h"

namespace boomerang {

const Glyph& glyph(std::uint8_t code) {
  static const Glyph kBlank{};
  static const Glyph kBox{0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
  return code == ' ' ? kBlank : kBox;
}

}  // namespace boomerang
