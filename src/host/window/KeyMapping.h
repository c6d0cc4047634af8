// Turns SDL keyboard events into the PC's key strings, and the window's own
// keys (screenshot, fullscreen, readout, study view) into actions that the
// program never sees.
// Pure functions of the event, so that they can be checked without a window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/Host.h"

namespace boomerang {

struct KeyAction {
  enum class Kind { None, Keys, Screenshot, ToggleFullscreen, ToggleReadout, ToggleStudy };
  Kind kind = Kind::None;
  std::vector<KeyString> keys;  // for Kind::Keys, in typing order
};

// What one SDL event means to the keyboard. Characters come from text input
// (so that every keyboard layout works); a key down yields a key string only
// for keys that produce no character: cursor and function keys, Enter, Esc,
// Backspace, Tab, Ctrl with a letter, Ctrl-Break.
KeyAction translateEvent(const SDL_Event& event);

// The code page 437 code of a Unicode character that can be typed, if it has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

// One key string per character of UTF-8 text that has a code page 437 code.
std::vector<KeyString> keyStringsFromText(std::string_view utf8);

}  // namespace boomerang
