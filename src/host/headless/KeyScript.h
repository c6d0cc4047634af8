// Key scripts: the keys of a headless run written as text. A character stands
// for its own key; named keys go in angle brackets ("<Enter>", "<F1>",
// "<code 200>", "<lt>" for a "<"); "<poll N>" before a key makes it arrive
// in the keyboard buffer after N polls that found nothing. Line ends are
// ignored, so a script may be written over several lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Host.h"

namespace boomerang {

struct ScriptKey {
  KeyString key;
  // Empty: the key is only taken by a wait. N: it arrives after N empty polls
  // (0: it is typed ahead and waiting at the next poll).
  std::optional<int> afterPolls;
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// The keys of a script, held compactly, as the largest script has sixteen
// million of them: one byte for a key of one character and two for a key
// with a scan code, in order, and apart from them the keys written after
// <poll N>, which are few.
class ScriptKeys {
 public:
  ScriptKeys() = default;
  ScriptKeys(std::initializer_list<ScriptKey> keys);

  // A key of one character, or the byte 0 and a scan code from 1 to 255.
  // Throws std::invalid_argument for any other key string.
  void push_back(const ScriptKey& key);
  // Room for keys that take up to `bytes` bytes, so that the keys grow in place.
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void clear();
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The keys one by one, for messages and comparisons.
  std::vector<ScriptKey> all() const;

  // Where a reading of the keys in order has got to.
  struct Position {
    std::size_t key = 0;
    std::size_t byte = 0;
    std::size_t poll = 0;
  };
  bool atEnd(const Position& at) const { return at.key >= count_; }
  // When the key at `at` (not the end) arrives; see ScriptKey::afterPolls.
  std::optional<int> afterPolls(const Position& at) const;
  // The key at `at` (not the end), moving `at` past it.
  KeyString take(Position& at) const;

  friend bool operator==(const ScriptKeys&, const ScriptKeys&) = default;

 private:
  struct Polled {
    std::uint32_t key;  // its number in the script
    std::int32_t polls;
    friend bool operator==(const Polled&, const Polled&) = default;
  };

  // Each key's byte; the byte 0 opens a pair: 0 and its scan code, or 0 and 0
  // for the key of code 0 itself.
  std::string bytes_;
  std::vector<Polled> polled_;
  std::size_t count_ = 0;
};

struct KeyScriptError {
  std::size_t offset = 0;  // of the offending character, from 0
  int line = 1;            // from 1
  int column = 1;          // from 1
  std::string message;

  // "character 6: unknown key name <Entr>", with the line and column first
  // when the script came from a file: "keys.txt:2:3 (character 17): ...".
  std::string describe(const std::string& fileName = {}) const;
};

struct ParsedKeyScript {
  ScriptKeys keys;
  std::optional<KeyScriptError> error;
  bool ok() const { return !error.has_value(); }
};

ParsedKeyScript parseKeyScript(std::string_view text);

}  // namespace boomerang
