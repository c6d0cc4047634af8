// SDL key events to PC key strings: text input through code page 437, the
// other keys through the PC's scan codes.
#include "host/window/KeyMapping.h"

#include <array>

#include "console/KeyCodes.h"
#include "host/common/Cp437.h"

namespace boomerang {

namespace {

KeyString character(std::uint8_t code) { return KeyString(1, static_cast<char>(code)); }
KeyString scanCode(std::uint8_t code) { return KeyString{'\0', static_cast<char>(code)}; }

KeyAction keys(KeyString key) { return {KeyAction::Kind::Keys, {std::move(key)}}; }

// The PC scan code of a cursor or editing key, with and without Ctrl; 0 where
// the PC has no such combination (Ctrl then gives the plain key).
struct CursorKey {
  SDL_Scancode scancode;
  SDL_Scancode keypad;  // the same key on the keypad with Num Lock off
  std::uint8_t plain;
  std::uint8_t withCtrl;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, scancode::kHome, scancode::kCtrlHome},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, scancode::kUp, 0},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, scancode::kPageUp, scancode::kCtrlPageUp},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, scancode::kLeft, scancode::kCtrlLeft},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, scancode::kRight, scancode::kCtrlRight},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, scancode::kEnd, scancode::kCtrlEnd},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, scancode::kDown, 0},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, scancode::kPageDown, scancode::kCtrlPageDown},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, scancode::kInsert, 0},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, scancode::kDelete, 0},
}};

int functionKeyNumber(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) return scancode - SDL_SCANCODE_F1 + 1;
  if (scancode == SDL_SCANCODE_F11) return 11;
  if (scancode == SDL_SCANCODE_F12) return 12;
  return 0;
}

// F1-F10 give 59-68, with Shift 84-93, with Ctrl 94-103, with Alt 104-113;
// F11 and F12 the enhanced keyboard's 133 and 134 (135-140 with a modifier).
std::uint8_t functionKeyScanCode(int number, Uint16 mod) {
  const bool alt = (mod & KMOD_ALT) != 0, ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
  if (number <= 10) {
    const int base = alt ? scancode::kAltF1 : ctrl ? scancode::kCtrlF1 : shift ? scancode::kShiftF1 : scancode::kF1;
    return static_cast<std::uint8_t>(base + number - 1);
  }
  const int base = alt ? scancode::kAltF11 : ctrl ? scancode::kCtrlF11 : shift ? scancode::kShiftF11 : scancode::kF11;
  return static_cast<std::uint8_t>(base + number - 11);
}

// The letter of a key for Ctrl combinations: the layout's letter where it is
// a Latin one, else the letter printed at that place on a US keyboard.
std::optional<int> letterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a;
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) return key.scancode - SDL_SCANCODE_A;
  return std::nullopt;
}

KeyAction translateKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  const Uint16 mod = key.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool numLock = (mod & KMOD_NUM) != 0;
  const SDL_Scancode sc = key.scancode;

  if (sc == SDL_SCANCODE_PRINTSCREEN || (sc == SDL_SCANCODE_F5 && ctrl && !alt)) {
    return event.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::Screenshot, {}};
  }
  if (sc == SDL_SCANCODE_F6 && ctrl && !alt) {
    return event.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::ToggleReadout, {}};
  }
  if (sc == SDL_SCANCODE_F7 && ctrl && !alt) {
    return event.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::ToggleStudy, {}};
  }
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt) {
    return event.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::ToggleFullscreen, {}};
  }

  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return keys(character(ctrl ? 10 : 13));
    case SDL_SCANCODE_ESCAPE: return keys(character(27));
    case SDL_SCANCODE_BACKSPACE: return keys(character(ctrl ? 127 : 8));
    case SDL_SCANCODE_TAB: return keys((mod & KMOD_SHIFT) != 0 ? scanCode(scancode::kShiftTab) : character(9));
    case SDL_SCANCODE_PAUSE: return ctrl ? keys(character(3)) : KeyAction{};
    default: break;
  }

  for (const CursorKey& k : kCursorKeys) {
    if (sc == k.scancode || (sc == k.keypad && !numLock)) {
      return keys(scanCode(ctrl && k.withCtrl != 0 ? k.withCtrl : k.plain));
    }
  }
  if (const int number = functionKeyNumber(sc); number != 0) return keys(scanCode(functionKeyScanCode(number, mod)));

  // Ctrl with a letter types a control code; with Alt too it is AltGr on
  // some layouts, whose character arrives as text.
  if (ctrl && !alt) {
    if (const auto letter = letterOf(key)) return keys(character(static_cast<std::uint8_t>(*letter + 1)));
  }
  return {};
}

}  // namespace

std::optional<std::uint8_t> cp437FromUnicode(char32_t c) {
  // Typed text never stands for a control code, whatever glyph it has.
  if (c < 0x20 || c == 0x7F) return std::nullopt;
  return unicodeToCp437(c);
}

std::vector<KeyString> keyStringsFromText(std::string_view utf8) {
  std::vector<KeyString> result;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;  // a stray byte: skip it
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    i += valid ? length : 1;
    if (!valid) continue;
    if (const auto code = cp437FromUnicode(c)) result.push_back(character(*code));
  }
  return result;
}

KeyAction translateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return translateKeyDown(event.key);
    case SDL_TEXTINPUT: {
      std::vector<KeyString> typed = keyStringsFromText(event.text.text);
      if (typed.empty()) return {};
      return {KeyAction::Kind::Keys, std::move(typed)};
    }
    default: return {};
  }
}

}  // namespace boomerang
