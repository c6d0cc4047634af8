// The key script parser.
#include "host/headless/KeyScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <utility>

#include "console/KeyCodes.h"
#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

// Turns script text into a list of keys, or into one error with its place. The parser goes through
// the text once: a plain character is a key, a line break is skipped, and a name in angle brackets
// is tried as a poll count, then as a numeric code, then against the table of names. A poll count
// yields no key itself; it waits and is attached to the next key. The first error ends the pass
// and empties the list, so a caller gets keys or an error, not both.
struct NamedKey {
  std::string_view name;
  KeyString key;
};

// Two bytes, a zero and then the scan code, which sets these keys apart from the one-byte
// character keys.
KeyString scanCode(int code) { return KeyString{'\0', static_cast<char>(code)}; }

// Built on the first call and unchanged afterwards, so pointers into it stay valid.
const std::vector<NamedKey>& namedKeys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> k = {
        {"Enter", "\r"},           {"Esc", "\x1b"},           {"Backspace", "\b"},
        {"Tab", "\t"},             {"CtrlC", "\x03"},         {"CtrlBreak", "\x03"},
        {"lt", "<"},               {"Left", scanCode(scancode::kLeft)},    {"Right", scanCode(scancode::kRight)},
        {"Up", scanCode(scancode::kUp)},      {"Down", scanCode(scancode::kDown)},    {"Home", scanCode(scancode::kHome)},
        {"End", scanCode(scancode::kEnd)},     {"Ins", scanCode(scancode::kInsert)},     {"Del", scanCode(scancode::kDelete)},
        {"PgUp", scanCode(scancode::kPageUp)},    {"PgDn", scanCode(scancode::kPageDown)},    {"CtrlLeft", scanCode(scancode::kCtrlLeft)},
        {"CtrlRight", scanCode(scancode::kCtrlRight)}, {"CtrlHome", scanCode(scancode::kCtrlHome)}, {"CtrlEnd", scanCode(scancode::kCtrlEnd)},
        {"CtrlPgDn", scanCode(scancode::kCtrlPageDown)},
    };
    // Static because the table holds only views of these names, which must outlive the lambda.
    static const std::array<std::string_view, 10> kFunctionKeys = {"F1", "F2", "F3", "F4", "F5",
                                                                   "F6", "F7", "F8", "F9", "F10"};
    // Relies on the ten function keys having consecutive scan codes from kF1.
    for (int i = 0; i < 10; ++i) k.push_back({kFunctionKeys[static_cast<std::size_t>(i)], scanCode(scancode::kF1 + i)});
    return k;
  }();
  return keys;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which a non-ASCII byte
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "<word N>": the number after the word and its blanks, if the name has that form.
std::optional<std::string_view> argumentOf(std::string_view name, std::string_view word) {
  // The blank must follow the word directly, so "polls 5" and a bare "poll" do not match and end
  // as unknown key names. "poll " matches with nothing after it, and the number check then refuses
  // it.
  if (name.size() <= word.size() || !sameName(name.substr(0, word.size()), word) || name[word.size()] != ' ') {
    return std::nullopt;
  }
  std::string_view rest = name.substr(word.size());
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

// A whole decimal number up to `limit`; nullopt when it is none, and `limit` + 1
// when it is larger.
std::optional<long long> numberUpTo(std::string_view digits, long long limit) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so the value cannot overflow however long the number is. With a
    // limit of 255, "2569" stops at 256.
    if (value > limit) return limit + 1;
  }
  return value;
}

// Cut to 24 bytes before escaping, so no escape is split; a cut name ends in "..." in place of the
// closing bracket.
std::string quoted(std::string_view name) {
  constexpr std::size_t kShown = 24;
  std::string text(1, '<');
  text.append(escapeControls(name.substr(0, kShown)));
  text.append(name.size() > kShown ? "..." : ">");
  return text;
}

// Serves a single run, since the position is not reset. Position, line number and line start
// change only in advance(), which keeps them in step.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedKeyScript run() {
    ParsedKeyScript result;
    // No key takes more bytes than the text it is written with.
    result.keys.reserve(text_.size());
    // Empty means no count is waiting; a count of 0 still counts as one, so it too needs a key
    // after it.
    std::optional<int> polls;
    std::size_t pollsAt = 0;
    while (position_ < text_.size() && !result.error) {
      const std::size_t start = position_;
      const char c = text_[position_];
      // A carriage return is dropped only in front of a line feed, which the next round then
      // drops; on its own it is a key.
      if (c == '\n' || (c == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n')) {
        advance(1);
        continue;
      }
      if (c != '<') {
        advance(1);
        result.keys.push_back({KeyString(1, c), polls});
        polls.reset();
        continue;
      }
      // The search does not stop at a line break, so a missing ">" can take in text up to one
      // further on.
      const std::size_t close = text_.find('>', position_ + 1);
      if (close == std::string_view::npos) {
        result.error = errorAt(start, "unclosed \"<\": write a \"<\" key as <lt>");
        break;
      }
      const std::string_view name = text_.substr(position_ + 1, close - position_ - 1);
      if (const auto count = argumentOf(name, "poll")) {
        const auto value = numberUpTo(*count, kMaxPolls);
        if (!value) {
          result.error = errorAt(start, quoted(name) + " needs a whole number of polls");
        } else if (*value > kMaxPolls) {
          result.error = errorAt(start, quoted(name) + ": at most " + std::to_string(kMaxPolls) + " polls");
        } else if (polls) {
          result.error = errorAt(start, quoted(name) + " follows another <poll> with no key between them");
        } else {
          polls = static_cast<int>(*value);
          // Kept for the error after the loop, when the position has long moved past this tag.
          pollsAt = start;
        }
      } else if (const auto code = argumentOf(name, "code")) {
        const auto value = numberUpTo(*code, 255);
        if (!value) {
          result.error = errorAt(start, quoted(name) + " needs a code from 0 to 255");
        } else if (*value > 255) {
          result.error = errorAt(start, quoted(name) + ": a key code is at most 255");
        } else {
          // Code 0 gives a string of one zero byte, not an empty one.
          result.keys.push_back({KeyString(1, static_cast<char>(*value)), polls});
          polls.reset();
        }
      } else if (const NamedKey* named = find(name)) {
        result.keys.push_back({named->key, polls});
        polls.reset();
      } else {
        result.error = errorAt(start, "unknown key name " + quoted(name));
      }
      // Skips the whole tag, 5 bytes for "<Esc>", and counts line breaks inside it. After an error
      // this still runs, but the place is already recorded.
      advance(close + 1 - position_);
    }
    if (!result.error && polls) result.error = errorAt(pollsAt, "<poll> at the end of the script, with no key after it");
    if (result.error) result.keys.clear();
    return result;
  }

 private:
  static constexpr long long kMaxPolls = 1'000'000'000;

  static const NamedKey* find(std::string_view name) {
    for (const NamedKey& key : namedKeys()) {
      if (sameName(key.name, name)) return &key;
    }
    return nullptr;
  }

  void advance(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // The byte is examined before it is passed, so a line break belongs to the line it ends.
      if (text_[position_] == '\n') {
        ++line_;
        lineStart_ = position_ + 1;
      }
      ++position_;
    }
  }

  // The line and column of `offset`, which lies on the current line.
  KeyScriptError errorAt(std::size_t offset, std::string message) const {
    std::size_t lineStart = lineStart_;
    int line = line_;
    // Only the current line's start is remembered, so an earlier offset is found by counting again
    // from the top.
    if (offset < lineStart) {
      // An error reported for a <poll> on an earlier line.
      line = 1;
      lineStart = 0;
      for (std::size_t i = 0; i < offset; ++i) {
        if (text_[i] == '\n') {
          ++line;
          lineStart = i + 1;
        }
      }
    }
    // The offset counts from 0 and the column from 1, both in bytes: offset 12 on a line starting
    // at 10 is column 3.
    return {offset, line, static_cast<int>(offset - lineStart) + 1, std::move(message)};
  }

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
};

}  // namespace

std::string KeyScriptError::describe(const std::string& fileName) const {
  // Shown counting from 1, so offset 0 reads "character 1".
  const std::string character = "character " + std::to_string(offset + 1);
  if (fileName.empty()) return character + ": " + message;
  return escapeControls(fileName) + ":" + std::to_string(line) + ":" + std::to_string(column) + " (" + character + "): " + message;
}

ParsedKeyScript parseKeyScript(std::string_view text) { return Parser(text).run(); }

}  // namespace boomerang
