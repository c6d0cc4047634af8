// The browser page's program: the whole program, and again after it ends,
// for as long as the page is open; and the services the page's script asks
// of the program's own code while the program waits.
#include <cstdint>
#include <vector>

#include "app/Program.h"
#include "host/common/Cp437.h"
#include "host/common/PictureScale.h"
#include "host/web/WebHost.h"

namespace {

boomerang::WebHost* currentHost = nullptr;

}  // namespace

extern "C" {

// The code page 437 code of a typed character, or -1: the page's keyboard
// asks it for every character of text input. Typed text never stands for a
// control code, whatever glyph it has.
int web_cp437_from_unicode(unsigned codePoint) {
  if (codePoint < 0x20 || codePoint == 0x7F) return -1;
  const auto code = boomerang::unicodeToCp437(static_cast<char32_t>(codePoint));
  return code ? *code : -1;
}

// The screenshot of the last picture in a blink phase, in the saved shape of
// the window's screenshots: width, height and the address of its RGBA bytes,
// as three 32-bit words; null before the first picture.
const std::uint32_t* web_display_picture(int on) {
  static std::vector<std::uint8_t> rgba;
  static std::uint32_t words[3];
  if (currentHost == nullptr || currentHost->shown(on != 0).pixels.empty()) return nullptr;
  const boomerang::RgbImage picture = boomerang::displayPicture(currentHost->shown(on != 0));
  boomerang::toRgba(picture, rgba);
  words[0] = static_cast<std::uint32_t>(picture.width);
  words[1] = static_cast<std::uint32_t>(picture.height);
  words[2] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rgba.data()));
  return words;
}

}  // extern "C"

int main() {
  for (;;) {
    boomerang::WebHost host;
    currentHost = &host;
    boomerang::runProgram(host);
    currentHost = nullptr;
  }
}
