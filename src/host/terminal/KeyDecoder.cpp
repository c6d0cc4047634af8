// The key decoder and its tables of escape sequences.
#include "host/terminal/KeyDecoder.h"

#include <array>
#include <optional>
#include <utility>

#include "console/KeyCodes.h"
#include "host/common/Cp437.h"

namespace boomerang {

namespace {

constexpr char kEsc = '\x1B';

KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }

using namespace scancode;  // the PC scan codes of the keys that give no character

const std::vector<KeyCapability>& capabilityTable() {
  static const std::vector<KeyCapability> table = {
      {"kcub1", scan(kLeft)},      {"kcuf1", scan(kRight)},       {"kcuu1", scan(kUp)},
      {"kcud1", scan(kDown)},      {"khome", scan(kHome)},        {"kend", scan(kEnd)},
      {"kich1", scan(kInsert)},    {"kdch1", scan(kDelete)},      {"kpp", scan(kPageUp)},
      {"knp", scan(kPageDown)},    {"kf1", scan(kF1)},            {"kf2", scan(kF1 + 1)},
      {"kf3", scan(kF1 + 2)},      {"kf4", scan(kF1 + 3)},        {"kf5", scan(kF1 + 4)},
      {"kf6", scan(kF1 + 5)},      {"kf7", scan(kF1 + 6)},        {"kf8", scan(kF1 + 7)},
      {"kf9", scan(kF1 + 8)},      {"kf10", scan(kF10)},          {"kf11", scan(kF11)},
      {"kf12", scan(kF12)},        {"kcbt", scan(kShiftTab)},     {"kent", KeyString(1, '\r')},
      {"kLFT5", scan(kCtrlLeft)},  {"kRIT5", scan(kCtrlRight)},   {"kUP5", scan(kCtrlUp)},
      {"kDN5", scan(kCtrlDown)},   {"kHOM5", scan(kCtrlHome)},    {"kEND5", scan(kCtrlEnd)},
      {"kNXT5", scan(kCtrlPageDown)}, {"kPRV5", scan(kCtrlPageUp)},
      {"kf31", hostkey::kStudy},    {"kLFT", hostkey::kShiftLeft}, {"kRIT", hostkey::kShiftRight},
      {"kri", hostkey::kShiftUp},   {"kind", hostkey::kShiftDown},
  };
  return table;
}

// The length of the UTF-8 sequence that the lead byte opens; 0 if it opens none.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

DecodedKey decodeUtf8(std::string_view input, bool inputPaused) {
  const auto lead = static_cast<unsigned char>(input[0]);
  const std::size_t length = utf8Length(lead);
  if (length == 0) return {{}, 1};
  char32_t codePoint = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= input.size()) return {{}, inputPaused ? input.size() : 0};
    const auto next = static_cast<unsigned char>(input[i]);
    if ((next & 0xC0) != 0x80) return {{}, i};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const std::optional<std::uint8_t> character = unicodeToCp437(codePoint);
  if (!character) return {{}, length};
  return {KeyString(1, static_cast<char>(*character)), length};
}

// A sequence that is in no table: swallowed whole, so that its tail never
// arrives as typed characters.
DecodedKey decodeUnknownEscape(std::string_view input, bool inputPaused) {
  const KeyString esc(1, kEsc);
  if (input.size() == 1) return {inputPaused ? esc : KeyString{}, inputPaused ? 1u : 0u};
  if (input[1] == '[') {
    // No key of the table can match any more: what has come is taken now,
    // and the rest is taken as it comes.
    DecodedKey rest = decodeSequenceRest(input.substr(2));
    rest.length += 2;
    rest.unfinished = rest.unfinished && !inputPaused;
    return rest;
  }
  if (input[1] == 'O') {
    if (input.size() >= 3) return {{}, 3};
    return {inputPaused ? esc : KeyString{}, inputPaused ? 1u : 0u};
  }
  // Esc followed by anything else was the Esc key, then another key.
  return {esc, 1};
}

}  // namespace

std::span<const KeyCapability> keyCapabilities() { return capabilityTable(); }

// Esc, then the text, then the final character if there is one.
std::string escape(std::string_view text, char final = '\0') {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  bytes.push_back(kEsc);
  bytes.append(text);
  if (final != '\0') bytes.push_back(final);
  return bytes;
}

// Esc [ number ~, as VT220 keys send.
std::string tilde(int number) {
  std::string bytes = escape("[");
  bytes.append(std::to_string(number));
  bytes.push_back('~');
  return bytes;
}

KeySequences standardKeySequences() {
  KeySequences s;
  const auto add = [&s](std::string bytes, const KeyString& key) { s.push_back({std::move(bytes), key}); };
  const std::array<std::pair<char, int>, 6> cursorKeys = {{
      {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd}}};
  for (const auto& [final, code] : cursorKeys) {
    add(escape("[", final), scan(code));
    add(escape("O", final), scan(code));
  }
  const std::array<std::pair<char, int>, 6> ctrlKeys = {{
      {'A', kCtrlUp}, {'B', kCtrlDown}, {'C', kCtrlRight}, {'D', kCtrlLeft}, {'H', kCtrlHome},
      {'F', kCtrlEnd}}};
  for (const auto& [final, code] : ctrlKeys) add(escape("[1;5", final), scan(code));
  const std::array<std::pair<int, int>, 8> tildeKeys = {{
      {1, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd}, {5, kPageUp}, {6, kPageDown}, {7, kHome},
      {8, kEnd}}};
  for (const auto& [number, code] : tildeKeys) add(tilde(number), scan(code));
  add(escape("[5;5~"), scan(kCtrlPageUp));
  add(escape("[6;5~"), scan(kCtrlPageDown));
  // rxvt's Ctrl-modified keys.
  add(escape("Od"), scan(kCtrlLeft));
  add(escape("Oc"), scan(kCtrlRight));
  add(escape("[7^"), scan(kCtrlHome));
  add(escape("[8^"), scan(kCtrlEnd));
  add(escape("[5^"), scan(kCtrlPageUp));
  add(escape("[6^"), scan(kCtrlPageDown));
  // F1-F4 as VT100 and xterm send them, F1-F12 as VT220, F1-F5 as the Linux console.
  for (int i = 0; i < 4; ++i) add(escape("O", static_cast<char>('P' + i)), scan(kF1 + i));
  const std::array<int, 12> vt220F = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i) {
    add(tilde(vt220F[i]), scan(i < 10 ? kF1 + i : kF11 + (i - 10)));
  }
  for (int i = 0; i < 5; ++i) add(escape("[[", static_cast<char>('A' + i)), scan(kF1 + i));
  add(escape("[Z"), scan(kShiftTab));
  // The host's own keys. Ctrl+F7 as xterm and rxvt send it; Shift+F7 as they
  // do, and as the Linux console does (its F17).
  for (const char* bytes : {"[18;5~", "[18^", "[18;2~", "[18$", "[31~"}) add(escape(bytes), hostkey::kStudy);
  const std::array<std::pair<char, KeyString>, 4> shiftArrows = {{{'A', hostkey::kShiftUp},
                                                                  {'B', hostkey::kShiftDown},
                                                                  {'C', hostkey::kShiftRight},
                                                                  {'D', hostkey::kShiftLeft}}};
  for (const auto& [final, key] : shiftArrows) {
    add(escape("[1;2", final), key);
    // rxvt's.
    add(escape("[", static_cast<char>(final - 'A' + 'a')), key);
  }
  add(escape("OM"), KeyString(1, '\r'));
  return s;
}

KeySequences mergeKeySequences(KeySequences first, const KeySequences& second) {
  for (const KeySequence& candidate : second) {
    bool known = false;
    for (const KeySequence& existing : first) known = known || existing.bytes == candidate.bytes;
    if (!known) first.push_back(candidate);
  }
  return first;
}

DecodedKey decodeSequenceRest(std::string_view input) {
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (c >= 0x40 && c <= 0x7E) return {{}, i + 1, false};
    if (c < 0x20 || c > 0x7E) return {{}, i, false};
  }
  return {{}, input.size(), true};
}

void KeyReader::append(std::string_view bytes, bool afterPause) {
  if (afterPause) inSequence_ = false;
  bytes_.append(bytes);
}

std::optional<KeyReader::Key> KeyReader::next(bool inputPaused) {
  for (;;) {
    if (start_ >= bytes_.size()) {
      bytes_.clear();
      start_ = 0;
      return std::nullopt;
    }
    const std::string_view input = std::string_view(bytes_).substr(start_);
    DecodedKey decoded = inSequence_ ? decodeSequenceRest(input) : decodeKey(input, sequences_, inputPaused);
    if (decoded.length == 0 && !inSequence_) {
      // The start of a key: keep it, and only it.
      bytes_.erase(0, start_);
      start_ = 0;
      return std::nullopt;
    }
    start_ += decoded.length;
    inSequence_ = decoded.unfinished;
    if (!decoded.key.empty()) return Key{std::move(decoded.key), decoded.length == 1 ? input[0] : '\0'};
  }
}

DecodedKey decodeKey(std::string_view input, const KeySequences& sequences, bool inputPaused) {
  const auto first = static_cast<unsigned char>(input[0]);
  if (first == static_cast<unsigned char>(kEsc)) {
    const KeySequence* match = nullptr;
    bool longerPossible = false;
    for (const KeySequence& s : sequences) {
      if (s.bytes.size() > input.size()) {
        longerPossible = longerPossible || s.bytes.starts_with(input);
      } else if (input.starts_with(s.bytes) && (!match || s.bytes.size() > match->bytes.size())) {
        match = &s;
      }
    }
    if (longerPossible && !inputPaused) return {{}, 0};
    if (match) return {match->key, match->bytes.size()};
    return decodeUnknownEscape(input, inputPaused);
  }
  // Ctrl-@ (Ctrl-Space) is the PC's extended code 3; DEL is the backspace key.
  if (first == 0) return {scan(3), 1};
  if (first == 0x7F) return {KeyString(1, '\b'), 1};
  if (first < 0x80) return {KeyString(1, static_cast<char>(first)), 1};
  return decodeUtf8(input, inputPaused);
}

}  // namespace boomerang
