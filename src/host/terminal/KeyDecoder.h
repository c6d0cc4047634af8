// Terminal input bytes to key strings: one byte for a character, the byte 0
// and a PC scan code for a key that sends an escape sequence. A pure decoder
// over a table of sequences, so that it can be tested without a terminal.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Host.h"

namespace boomerang {

struct KeySequence {
  std::string bytes;  // what the terminal sends, starting with Esc
  KeyString key;      // what the program sees
};
using KeySequences = std::vector<KeySequence>;

// A terminfo key capability and the key string it stands for.
struct KeyCapability {
  const char* name;  // "kcub1", "kLFT5", ...
  KeyString key;
};
std::span<const KeyCapability> keyCapabilities();

// What xterm-like terminals send in both cursor-key modes, the modified keys
// included: terminfo describes only one mode, and many entries leave out the
// Ctrl-arrow keys.
KeySequences standardKeySequences();

// The terminal's own sequences first, then the standard ones that do not
// clash with them.
KeySequences mergeKeySequences(KeySequences first, const KeySequences& second);

struct DecodedKey {
  KeyString key;            // empty when the bytes stand for no key
  std::size_t length = 0;   // bytes taken; 0 when more bytes must come to tell
};

// Decodes the key at the start of `input` (not empty). `inputPaused` says no
// byte has come for a while: a lone Esc is then the Esc key, and an unfinished
// sequence is given up.
DecodedKey decodeKey(std::string_view input, const KeySequences& sequences, bool inputPaused);

}  // namespace boomerang
