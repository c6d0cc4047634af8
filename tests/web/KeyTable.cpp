// Prints what the window front-end's key table makes of every key and
// modifier combination that the browser page handles, and of typed text, as
// one JSON object a line; the web tests check that the page's table agrees.
// A key case names the key both ways: SDL's scancode for the window, the
// browser's key code and key value for the page (both name the keys by
// their place on a US keyboard).
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/common/Cp437.h"
#include "host/window/KeyMapping.h"

namespace {

using boomerang::KeyAction;

struct Key {
  SDL_Scancode scancode;
  SDL_Keycode sym;        // the layout's key code, which decides Ctrl's letter
  std::string code;       // the browser's key code
  std::string key;        // the browser's key value, unshifted
  std::string shiftedKey;
};

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string keysJson(const std::vector<boomerang::KeyString>& keys) {
  std::string out = "[";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += ",";
    out += "[";
    for (std::size_t b = 0; b < keys[i].size(); ++b) {
      if (b > 0) out += ",";
      out += std::to_string(static_cast<unsigned char>(keys[i][b]));
    }
    out += "]";
  }
  return out + "]";
}

const char* kindName(KeyAction::Kind kind) {
  switch (kind) {
    case KeyAction::Kind::None: return "none";
    case KeyAction::Kind::Keys: return "keys";
    case KeyAction::Kind::Screenshot: return "screenshot";
    case KeyAction::Kind::ToggleFullscreen: return "fullscreen";
    case KeyAction::Kind::ToggleReadout: return "readout";
    case KeyAction::Kind::ToggleStudy: return "study";
  }
  return "?";
}

// "Key" and a letter, "Digit" and a digit: the browser's names of those keys.
std::string keyCode(const char* prefix, char c) {
  std::string code(prefix);
  code.push_back(c);
  return code;
}

std::vector<Key> keyCases() {
  std::vector<Key> keys;
  for (int i = 0; i < 26; ++i) {
    const char lower = static_cast<char>('a' + i);
    const char upper = static_cast<char>('A' + i);
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), lower, keyCode("Key", upper),
                    std::string(1, lower), std::string(1, upper)});
  }
  const char* shiftedDigits = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    const char digit = static_cast<char>(i == 9 ? '0' : '1' + i);
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), digit, keyCode("Digit", digit),
                    std::string(1, digit), std::string(1, shiftedDigits[i])});
  }
  // Layouts that move the Latin letters, or have none.
  keys.push_back({SDL_SCANCODE_Q, 'a', "KeyQ", "a", "A"});  // AZERTY
  keys.push_back({SDL_SCANCODE_A, 0x444, "KeyA", "\xD1\x84", "\xD0\xA4"});  // Cyrillic ef
  keys.push_back({SDL_SCANCODE_SPACE, ' ', "Space", " ", " "});
  keys.push_back({SDL_SCANCODE_MINUS, '-', "Minus", "-", "_"});
  keys.push_back({SDL_SCANCODE_PERIOD, '.', "Period", ".", ">"});
  const struct {
    SDL_Scancode scancode;
    const char* code;
    const char* key;
  } named[] = {
      {SDL_SCANCODE_RETURN, "Enter", "Enter"},        {SDL_SCANCODE_KP_ENTER, "NumpadEnter", "Enter"},
      {SDL_SCANCODE_ESCAPE, "Escape", "Escape"},      {SDL_SCANCODE_BACKSPACE, "Backspace", "Backspace"},
      {SDL_SCANCODE_TAB, "Tab", "Tab"},               {SDL_SCANCODE_PAUSE, "Pause", "Pause"},
      {SDL_SCANCODE_PRINTSCREEN, "PrintScreen", "PrintScreen"},
      {SDL_SCANCODE_HOME, "Home", "Home"},            {SDL_SCANCODE_END, "End", "End"},
      {SDL_SCANCODE_UP, "ArrowUp", "ArrowUp"},        {SDL_SCANCODE_DOWN, "ArrowDown", "ArrowDown"},
      {SDL_SCANCODE_LEFT, "ArrowLeft", "ArrowLeft"},  {SDL_SCANCODE_RIGHT, "ArrowRight", "ArrowRight"},
      {SDL_SCANCODE_PAGEUP, "PageUp", "PageUp"},      {SDL_SCANCODE_PAGEDOWN, "PageDown", "PageDown"},
      {SDL_SCANCODE_INSERT, "Insert", "Insert"},      {SDL_SCANCODE_DELETE, "Delete", "Delete"},
      {SDL_SCANCODE_KP_7, "Numpad7", "7"},            {SDL_SCANCODE_KP_8, "Numpad8", "8"},
      {SDL_SCANCODE_KP_9, "Numpad9", "9"},            {SDL_SCANCODE_KP_4, "Numpad4", "4"},
      {SDL_SCANCODE_KP_5, "Numpad5", "5"},            {SDL_SCANCODE_KP_6, "Numpad6", "6"},
      {SDL_SCANCODE_KP_1, "Numpad1", "1"},            {SDL_SCANCODE_KP_2, "Numpad2", "2"},
      {SDL_SCANCODE_KP_3, "Numpad3", "3"},            {SDL_SCANCODE_KP_0, "Numpad0", "0"},
      {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal", "."}, {SDL_SCANCODE_LSHIFT, "ShiftLeft", "Shift"},
      {SDL_SCANCODE_LCTRL, "ControlLeft", "Control"}, {SDL_SCANCODE_CAPSLOCK, "CapsLock", "CapsLock"},
  };
  for (const auto& n : named) keys.push_back({n.scancode, SDL_SCANCODE_TO_KEYCODE(n.scancode), n.code, n.key, n.key});
  for (int i = 0; i < 12; ++i) {
    const auto scancode = static_cast<SDL_Scancode>(i < 10 ? SDL_SCANCODE_F1 + i : SDL_SCANCODE_F11 + (i - 10));
    std::string name = std::to_string(i + 1);
    name.insert(name.begin(), 'F');
    keys.push_back({scancode, SDL_SCANCODE_TO_KEYCODE(scancode), name, name, name});
  }
  return keys;
}

void printKeyCases() {
  const struct {
    Uint16 mod;
    bool ctrl, alt, shift;
  } modifiers[] = {
      {KMOD_NONE, false, false, false}, {KMOD_LSHIFT, false, false, true},   {KMOD_LCTRL, true, false, false},
      {KMOD_LALT, false, true, false},  {KMOD_LCTRL | KMOD_LALT, true, true, false},
      {KMOD_LCTRL | KMOD_LSHIFT, true, false, true}, {KMOD_LALT | KMOD_LSHIFT, false, true, true},
  };
  for (const Key& key : keyCases()) {
    for (const auto& m : modifiers) {
      for (const bool numLock : {false, true}) {
        for (const bool repeat : {false, true}) {
          SDL_Event event{};
          event.type = SDL_KEYDOWN;
          event.key.repeat = repeat ? 1 : 0;
          event.key.keysym.scancode = key.scancode;
          event.key.keysym.sym = key.sym;
          event.key.keysym.mod = static_cast<Uint16>(m.mod | (numLock ? KMOD_NUM : 0));
          const KeyAction action = boomerang::translateEvent(event);
          std::printf(
              "{\"type\":\"key\",\"code\":%s,\"key\":%s,\"ctrlKey\":%s,\"altKey\":%s,\"shiftKey\":%s,"
              "\"numLock\":%s,\"repeat\":%s,\"kind\":\"%s\",\"keys\":%s}\n",
              quoted(key.code).c_str(), quoted(m.shift ? key.shiftedKey : key.key).c_str(),
              m.ctrl ? "true" : "false", m.alt ? "true" : "false", m.shift ? "true" : "false",
              numLock ? "true" : "false", repeat ? "true" : "false", kindName(action.kind),
              keysJson(action.keys).c_str());
        }
      }
    }
  }
}

// Typed text, one character at a time: every code point of the planes that
// code page 437 draws from, and some beyond.
void printTextCases() {
  std::vector<char32_t> points;
  for (char32_t c = 1; c < 0x2600; ++c) {
    if (c < 0xD800 || c > 0xDFFF) points.push_back(c);
  }
  for (const char32_t c : {0x263A, 0x2660, 0x266B, 0xFFFD, 0x1F600, 0x10FFFF}) points.push_back(c);
  for (const char32_t c : points) {
    std::string utf8;
    boomerang::appendUtf8(utf8, c);
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    utf8.copy(event.text.text, sizeof event.text.text - 1);
    const KeyAction action = boomerang::translateEvent(event);
    std::printf("{\"type\":\"text\",\"codePoint\":%u,\"keys\":%s}\n", static_cast<unsigned>(c),
                keysJson(action.keys).c_str());
  }
}

}  // namespace

int main() {
  printKeyCases();
  printTextCases();
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
