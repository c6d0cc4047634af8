// SDL events to key strings: characters from text input in code page 437,
// the other keys as the PC's scan codes, and the window's own keys.
#include "host/window/KeyMapping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace boomerang {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Value-initialising the event zeroes the fields not set here. The scancode (the key's place) and
// the sym (what the layout calls it) are separate arguments so that a test can make them disagree,
// as a French or Cyrillic layout does.
SDL_Event keyDownAs(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  // A nonzero repeat marks the event of a key held down: an arrow still gives its key then, while
  // a window key gives nothing.
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

// The key as a US layout names it.
SDL_Event keyDown(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  // Letter scancodes and letter keycodes both run in alphabetical order, so the distance from A
  // carries over: C is 2 past A and becomes SDLK_a + 2, which is 'c'. Other keys get SDL's
  // scancode-derived keycode, which for the left arrow is SDLK_LEFT.
  const SDL_Keycode sym = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z
                              ? SDLK_a + (scancode - SDL_SCANCODE_A)
                              : SDL_SCANCODE_TO_KEYCODE(scancode);
  return keyDownAs(scancode, sym, mod);
}

SDL_Event textInput(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the array, and the event was zeroed, so the text stays
  // terminated even when `utf8` is too long and gets cut.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// A key without a character is two characters long, a zero and then the scan code. The braces
// matter: in parentheses the zero would be taken as a count, as the 1 is in `chr`, and the string
// would come out empty.
KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }
// Codes above 127 turn negative where char is signed, but the byte is kept: 130 is 0x82 either
// way.
KeyString chr(int code) { return KeyString(1, static_cast<char>(code)); }

struct KeyCase {
  // Becomes the end of the generated test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  SDL_Event event;
  KeyString expected;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside KeyCase; without it a
// failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyDownMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownMapping, GivesThePcKeyString) {
  const KeyAction action = translateEvent(GetParam().event);
  // A wrong kind ends the test here, before its keys are compared.
  ASSERT_EQ(action.kind, KeyAction::Kind::Keys);
  EXPECT_THAT(action.keys, ElementsAre(GetParam().expected));
}

// Function keys show the pattern of the modifiers: F1 is 59, with Shift 84 (+25) and with Ctrl 94
// (+35), while F10 goes from 68 to 113 with Alt (+45). F11 does not follow on from F10. Ctrl with
// a letter gives the letter's number in the alphabet, 1 to 26, so the French case would give 17
// instead of 1 if the key's place decided.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownMapping,
    ::testing::Values(
        KeyCase{"Enter", keyDown(SDL_SCANCODE_RETURN), chr(13)},
        KeyCase{"KeypadEnter", keyDown(SDL_SCANCODE_KP_ENTER), chr(13)},
        KeyCase{"Escape", keyDown(SDL_SCANCODE_ESCAPE), chr(27)},
        KeyCase{"Backspace", keyDown(SDL_SCANCODE_BACKSPACE), chr(8)},
        KeyCase{"Tab", keyDown(SDL_SCANCODE_TAB), chr(9)},
        KeyCase{"ShiftTab", keyDown(SDL_SCANCODE_TAB, KMOD_LSHIFT), scan(15)},
        KeyCase{"CtrlEnter", keyDown(SDL_SCANCODE_RETURN, KMOD_LCTRL), chr(10)},
        KeyCase{"Left", keyDown(SDL_SCANCODE_LEFT), scan(75)},
        KeyCase{"Right", keyDown(SDL_SCANCODE_RIGHT), scan(77)},
        KeyCase{"Up", keyDown(SDL_SCANCODE_UP), scan(72)},
        KeyCase{"Down", keyDown(SDL_SCANCODE_DOWN), scan(80)},
        KeyCase{"Home", keyDown(SDL_SCANCODE_HOME), scan(71)},
        KeyCase{"End", keyDown(SDL_SCANCODE_END), scan(79)},
        KeyCase{"Insert", keyDown(SDL_SCANCODE_INSERT), scan(82)},
        KeyCase{"Delete", keyDown(SDL_SCANCODE_DELETE), scan(83)},
        KeyCase{"PageUp", keyDown(SDL_SCANCODE_PAGEUP), scan(73)},
        KeyCase{"PageDown", keyDown(SDL_SCANCODE_PAGEDOWN), scan(81)},
        KeyCase{"ShiftLeftIsLeft", keyDown(SDL_SCANCODE_LEFT, KMOD_RSHIFT), scan(75)},
        KeyCase{"RepeatedLeft", keyDownAs(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 1), scan(75)},
        KeyCase{"F1", keyDown(SDL_SCANCODE_F1), scan(59)},
        KeyCase{"F5", keyDown(SDL_SCANCODE_F5), scan(63)},
        KeyCase{"F10", keyDown(SDL_SCANCODE_F10), scan(68)},
        KeyCase{"ShiftF1", keyDown(SDL_SCANCODE_F1, KMOD_LSHIFT), scan(84)},
        KeyCase{"CtrlF1", keyDown(SDL_SCANCODE_F1, KMOD_LCTRL), scan(94)},
        KeyCase{"AltF10", keyDown(SDL_SCANCODE_F10, KMOD_LALT), scan(113)},
        KeyCase{"F11", keyDown(SDL_SCANCODE_F11), scan(133)},
        KeyCase{"CtrlLeft", keyDown(SDL_SCANCODE_LEFT, KMOD_LCTRL), scan(115)},
        KeyCase{"CtrlRight", keyDown(SDL_SCANCODE_RIGHT, KMOD_RCTRL), scan(116)},
        KeyCase{"CtrlHome", keyDown(SDL_SCANCODE_HOME, KMOD_LCTRL), scan(119)},
        KeyCase{"CtrlEnd", keyDown(SDL_SCANCODE_END, KMOD_LCTRL), scan(117)},
        KeyCase{"CtrlPageDown", keyDown(SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL), scan(118)},
        KeyCase{"CtrlUpIsUp", keyDown(SDL_SCANCODE_UP, KMOD_LCTRL), scan(72)},
        KeyCase{"KeypadLeftWithoutNumLock", keyDown(SDL_SCANCODE_KP_4), scan(75)},
        KeyCase{"KeypadDeleteWithoutNumLock", keyDown(SDL_SCANCODE_KP_PERIOD), scan(83)},
        KeyCase{"CtrlA", keyDown(SDL_SCANCODE_A, KMOD_LCTRL), chr(1)},
        KeyCase{"CtrlC", keyDown(SDL_SCANCODE_C, KMOD_RCTRL), chr(3)},
        KeyCase{"CtrlShiftZ", keyDown(SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT), chr(26)},
        KeyCase{"CtrlBreak", keyDown(SDL_SCANCODE_PAUSE, KMOD_LCTRL), chr(3)},
        // A French layout's A sits where a US keyboard has Q: Ctrl follows the layout.
        KeyCase{"CtrlFollowsTheLayout", keyDownAs(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL), chr(1)},
        // A layout without Latin letters: the key's place decides.
        KeyCase{"CtrlOnACyrillicLayout", keyDownAs(SDL_SCANCODE_C, 0x0441, KMOD_LCTRL), chr(3)}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A key string from both the key press and the text input would type the character twice. Pause
// and Shift alone are here too, as they give no key at all. This suite does not clash with the
// parameterised one, which is registered as Keys/KeyDownMapping.
TEST(KeyDownMapping, KeysThatTypeACharacterWaitForTheirTextInput) {
  for (const SDL_Event& event :
       {keyDown(SDL_SCANCODE_A), keyDown(SDL_SCANCODE_1, KMOD_LSHIFT), keyDown(SDL_SCANCODE_SPACE),
        keyDown(SDL_SCANCODE_KP_4, KMOD_NUM), keyDown(SDL_SCANCODE_PAUSE), keyDown(SDL_SCANCODE_LSHIFT),
        // AltGr, reported as Ctrl with Alt on some systems, types a character.
        keyDown(SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT)}) {
    // The cases have no names of their own, so the scancode's name tells which one failed.
    EXPECT_EQ(translateEvent(event).kind, KeyAction::Kind::None) << SDL_GetScancodeName(event.key.keysym.scancode);
  }
}

TEST(KeyDownMapping, WindowKeysAreActionsAndNeverKeys) {
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_PRINTSCREEN)).kind, KeyAction::Kind::Screenshot);
  // Only Ctrl takes F5 from the program: alone it gives scan code 63 in the table above.
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F5, KMOD_LCTRL)).kind, KeyAction::Kind::Screenshot);
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_RETURN, KMOD_LALT)).kind, KeyAction::Kind::ToggleFullscreen);
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F6, KMOD_LCTRL)).kind, KeyAction::Kind::ToggleReadout);
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F6)).kind, KeyAction::Kind::Keys);  // F6 alone is the program's
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F7, KMOD_RCTRL)).kind, KeyAction::Kind::ToggleStudy);
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F7)).kind, KeyAction::Kind::Keys);
  EXPECT_EQ(translateEvent(keyDown(SDL_SCANCODE_F7, KMOD_LALT)).kind, KeyAction::Kind::Keys);  // Alt+F7 is the program's
  // Held down, they do not repeat.
  EXPECT_EQ(translateEvent(keyDownAs(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, 1)).kind,
            KeyAction::Kind::None);
  // A repeat must give None rather than fall through to Keys, or holding Alt+Enter would send
  // Enter to the program after the first toggle.
  EXPECT_EQ(translateEvent(keyDownAs(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 1)).kind, KeyAction::Kind::None);
  EXPECT_EQ(translateEvent(keyDownAs(SDL_SCANCODE_F6, SDLK_F6, KMOD_LCTRL, 1)).kind, KeyAction::Kind::None);
  EXPECT_EQ(translateEvent(keyDownAs(SDL_SCANCODE_F7, SDLK_F7, KMOD_LCTRL, 1)).kind, KeyAction::Kind::None);
}

// One text event can carry several characters, and each becomes a key string of its own, in order.
TEST(TextInputMapping, GivesOneKeyPerCharacterInCodePage437) {
  EXPECT_THAT(translateEvent(textInput("7")).keys, ElementsAre("7"));
  EXPECT_THAT(translateEvent(textInput("1e2")).keys, ElementsAre("1", "e", "2"));
  EXPECT_THAT(translateEvent(textInput("\xC3\xA9")).keys, ElementsAre(chr(130)));         // e acute
  EXPECT_THAT(translateEvent(textInput("\xC3\x9F")).keys, ElementsAre(chr(225)));         // sharp s
  EXPECT_THAT(translateEvent(textInput("\xC2\xB0")).keys, ElementsAre(chr(248)));         // degree sign
  EXPECT_THAT(translateEvent(textInput("\xE2\x96\x91")).keys, ElementsAre(chr(176)));     // light shade
  // A character that code page 437 lacks is left out and its neighbours stay. The literal is split
  // because "\xACb" would be read as one longer hex escape.
  EXPECT_THAT(translateEvent(textInput("a\xE2\x82\xAC" "b")).keys, ElementsAre("a", "b"));  // no euro sign
}

// In the last case 0xC3 needs a continuation byte, but "(" is none, so only 0xC3 goes and "(" is
// kept. The final two bytes begin a three-byte character that never ends, and both go.
TEST(TextInputMapping, DropsWhatCouldPassForAControlKey) {
  // Code page 437 draws a heart for code 3, but typing one must not be Ctrl-C.
  EXPECT_EQ(translateEvent(textInput("\xE2\x99\xA5")).kind, KeyAction::Kind::None);
  // Calls the text conversion directly, without an event. Code 3 let through would equal the
  // string that Ctrl+C gives, chr(3).
  EXPECT_THAT(keyStringsFromText("\x7F\x03"), IsEmpty());
  // Broken UTF-8 loses only its broken bytes.
  EXPECT_THAT(keyStringsFromText("\xC3(x\xE2\x82"), ElementsAre("(", "x"));
}

}  // namespace
}  // namespace boomerang
