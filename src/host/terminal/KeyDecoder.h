// Terminal input bytes to key strings: one byte for a character, the byte 0
// and a PC scan code for a key that sends an escape sequence. A pure decoder
// over a table of sequences, so that it can be tested without a terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Host.h"

namespace boomerang {

// The keys that the host keeps for itself and never passes to the program:
// the byte 0 twice, then the key's own letter. No key of the program looks
// like this (its key strings are one byte, or 0 and a scan code).
namespace hostkey {
// Ctrl+F7, and Shift+F7 for the terminals (and desktops) that keep Ctrl+F7:
// opens and closes the study view.
inline const KeyString kStudy{'\0', '\0', 'S'};
// Shift with the arrows, which the study view pans with.
inline const KeyString kShiftLeft{'\0', '\0', 'l'};
inline const KeyString kShiftRight{'\0', '\0', 'r'};
inline const KeyString kShiftUp{'\0', '\0', 'u'};
inline const KeyString kShiftDown{'\0', '\0', 'd'};
}  // namespace hostkey
inline bool isHostKey(const KeyString& key) { return key.size() == 3 && key[0] == '\0' && key[1] == '\0'; }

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
  // The bytes taken open a sequence in no table that has not ended yet: the
  // bytes after them are its rest (see decodeSequenceRest).
  bool unfinished = false;
};

// Decodes the key at the start of `input` (not empty). `inputPaused` says no
// byte has come for a while: a lone Esc is then the Esc key, and an unfinished
// sequence is given up.
DecodedKey decodeKey(std::string_view input, const KeySequences& sequences, bool inputPaused);

// The rest of an unfinished sequence at the start of `input`: the bytes taken
// up to its final byte or to a byte that cannot be in it (unfinished false),
// or all of them (unfinished true). The key is always empty.
DecodedKey decodeSequenceRest(std::string_view input);

// The bytes read from a terminal, taken key by key. It holds only the start of
// a key that is not complete yet, a few bytes at most: a sequence in no table
// is swallowed as its bytes come, however long it runs, so that no byte is
// looked at more than a few times.
class KeyReader {
 public:
  explicit KeyReader(KeySequences sequences) : sequences_(std::move(sequences)) {}

  // Bytes as read; `afterPause` says no byte had come for a while before them,
  // which ends an unfinished sequence.
  void append(std::string_view bytes, bool afterPause);

  struct Key {
    KeyString key;
    char byte;  // the byte it came from, 0 for a key of several bytes
  };
  // The next key, or nothing when the bytes held are not a whole key yet.
  // `inputPaused` as for decodeKey.
  std::optional<Key> next(bool inputPaused);

  // Bytes held for a key not yet complete.
  std::size_t held() const { return bytes_.size() - start_; }

 private:
  KeySequences sequences_;
  std::string bytes_;
  std::size_t start_ = 0;        // bytes before this are taken
  bool inSequence_ = false;      // the bytes held continue an unfinished sequence
};

}  // namespace boomerang
