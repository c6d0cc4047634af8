// The browser page's program: the whole program, and again after it ends,
// for as long as the page is open; and the services the page's script asks
// of the program's own code while the program waits.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "console/Machine.h"
#include "host/common/Cp437.h"
#include "host/common/PictureScale.h"
#include "host/web/LinkValues.h"
#include "host/web/StudyExports.h"
#include "host/web/WebHost.h"
#include "host/web/WebImports.h"

namespace {

boomerang::WebHost* currentHost = nullptr;

// The launch values of the page's address, as text ("velocity=28.5&aim=20").
std::string linkText() {
  std::vector<char> text(256);
  int length = web_link_values(text.data(), static_cast<int>(text.size()));
  if (length >= static_cast<int>(text.size())) {  // and its terminating zero
    text.resize(static_cast<std::size_t>(length) + 1);
    length = web_link_values(text.data(), static_cast<int>(text.size()));
  }
  return std::string(text.data(), static_cast<std::size_t>(length));
}

// The launch values the page's address gives, over the defaults; with a
// bad one, a notice and the defaults.
boomerang::FlightParameters startValues() {
  std::string error;
  const auto values = boomerang::valuesFromLink(linkText(), boomerang::FlightParameters{}, error);
  if (values) return *values;
  web_link_notice(("The link's " + error + "; the menu keeps its defaults.").c_str());
  return boomerang::FlightParameters{};
}

}  // namespace

extern "C" {

// The machine's constants (console/Machine.h) as six 32-bit words, for the
// page, which keeps the keyboard buffer and paces and blinks the picture:
// the keyboard buffer's size in keys, the frames a second, one phase of the
// blink in microseconds, the beep's high and low pitches in hertz, and how
// long each of its tones lasts in microseconds.
const std::uint32_t* web_machine() {
  using std::chrono::microseconds;
  static const std::uint32_t words[6] = {
      static_cast<std::uint32_t>(boomerang::kKeyBufferSize),
      static_cast<std::uint32_t>(boomerang::kFramesPerSecond),
      static_cast<std::uint32_t>(std::chrono::duration_cast<microseconds>(boomerang::kBlinkPhase).count()),
      static_cast<std::uint32_t>(boomerang::kBeepHighHz),
      static_cast<std::uint32_t>(boomerang::kBeepLowHz),
      static_cast<std::uint32_t>(std::chrono::duration_cast<microseconds>(boomerang::kBeepTone).count()),
  };
  return words;
}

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

// The GIF of the run so far: its size and the address of its bytes, as two
// 32-bit words; null before the first picture or when the run outgrew it.
const std::uint32_t* web_gif() {
  static std::vector<std::uint8_t> bytes;
  static std::uint32_t words[2];
  if (currentHost == nullptr) return nullptr;
  bytes = currentHost->gif();
  if (bytes.empty()) return nullptr;
  words[0] = static_cast<std::uint32_t>(bytes.size());
  words[1] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bytes.data()));
  return words;
}

// The readout now, as JSON: {"launch":[...],"heading":"..." or null,
// "flight":[...],"verdict":"..." or null,"finished":true or false}
// (readoutTextJson); null before the program has given one.
const char* web_readout_json() {
  if (currentHost == nullptr) return nullptr;
  const std::string& json = currentHost->readoutJson();
  return json.empty() ? nullptr : json.c_str();
}

// Codes what the GIF has not taken in yet, while the program waits.
void web_gif_catch_up() {
  if (currentHost != nullptr) currentHost->catchUpGif();
}

// The address's values changed on the open page: the keys that set the menu
// to them, as text for the page to type while the menu waits; null, with the
// notice shown, when a value is bad (the menu then keeps its values).
const char* web_link_keys() {
  static std::string keys;
  if (currentHost == nullptr) return nullptr;
  std::string error;
  const auto found = currentHost->keysForLink(linkText(), error);
  if (!found) {
    web_link_notice(("The link's " + error + "; the menu keeps its values.").c_str());
    return nullptr;
  }
  keys = *found;
  return keys.c_str();
}

}  // extern "C"

int main() {
  for (;;) {
    boomerang::WebHost host;
    currentHost = &host;
    boomerang::StudyObserver observer(host);
    boomerang::runProgram(host, observer, startValues());
    currentHost = nullptr;
  }
}
