// The browser page's program: the whole program, and again after it ends,
// for as long as the page is open.
#include "app/Program.h"
#include "host/common/Cp437.h"
#include "host/web/WebHost.h"

extern "C" {
// The code page 437 code of a typed character, or -1: the page's keyboard
// asks it for every character of text input. Typed text never stands for a
// control code, whatever glyph it has.
int web_cp437_from_unicode(unsigned codePoint) {
  if (codePoint < 0x20 || codePoint == 0x7F) return -1;
  const auto code = boomerang::unicodeToCp437(static_cast<char32_t>(codePoint));
  return code ? *code : -1;
}
}

int main() {
  for (;;) {
    boomerang::WebHost host;
    boomerang::runProgram(host);
  }
}
