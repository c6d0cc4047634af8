// The PC scan codes of the keys that give no character: a key string of such
// a key is the byte 0 followed by its scan code (F1 gives 0, 59). Named once
// here for the line editor and for every front-end that makes key strings.
#pragma once

#include <cstdint>

namespace boomerang::scancode {

inline constexpr std::uint8_t kShiftTab = 15;
// The Enter key's own code; a keyboard sends it without a character only in
// rare combinations, and the line editor takes it for a line feed.
inline constexpr std::uint8_t kEnter = 28;

// F1 to F10 are kF1 + 0 to kF1 + 9, and so with Shift, Ctrl and Alt.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;

inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;

// The enhanced keyboard's F11 and F12 (kF11 + 1), and so with Shift, Ctrl and Alt.
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135;
inline constexpr std::uint8_t kCtrlF11 = 137;
inline constexpr std::uint8_t kAltF11 = 139;

}  // namespace boomerang::scancode
