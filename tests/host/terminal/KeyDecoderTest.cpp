// The key decoder: terminal bytes to key strings.
#include "host/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace boomerang {
namespace {

KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }

// All keys in the input, as the host decodes them, with the input paused at the end.
std::vector<KeyString> decodeAll(std::string input, const KeySequences& sequences) {
  std::vector<KeyString> keys;
  while (!input.empty()) {
    const DecodedKey d = decodeKey(input, sequences, true);
    if (d.length == 0) break;
    if (!d.key.empty()) keys.push_back(d.key);
    input.erase(0, d.length);
  }
  return keys;
}

struct KeyCase {
  const char* what;
  std::string bytes;
  KeyString key;
};

TEST(KeyDecoder, DecodesEachKeyOfTheTable) {
  const KeySequences sequences = standardKeySequences();
  const std::vector<KeyCase> cases = {
      {"digit", "1", "1"},
      {"Enter", "\r", "\r"},
      {"Esc after a pause", "\x1B", "\x1B"},
      {"Backspace as ^H", "\b", "\b"},
      {"Backspace as DEL", "\x7F", "\b"},
      {"Tab", "\t", "\t"},
      {"Ctrl-C", "\x03", "\x03"},
      {"Ctrl-Z", "\x1A", "\x1A"},
      {"Ctrl-@", std::string(1, '\0'), scan(3)},
      {"Left, normal mode", "\x1B[D", scan(75)},
      {"Left, application mode", "\x1BOD", scan(75)},
      {"Right", "\x1B[C", scan(77)},
      {"Up", "\x1BOA", scan(72)},
      {"Down", "\x1B[B", scan(80)},
      {"Home", "\x1B[H", scan(71)},
      {"Home as VT220", "\x1B[1~", scan(71)},
      {"End", "\x1BOF", scan(79)},
      {"Insert", "\x1B[2~", scan(82)},
      {"Delete", "\x1B[3~", scan(83)},
      {"PgUp", "\x1B[5~", scan(73)},
      {"PgDn", "\x1B[6~", scan(81)},
      {"F1", "\x1BOP", scan(59)},
      {"F5", "\x1B[15~", scan(63)},
      {"F10", "\x1B[21~", scan(68)},
      {"F1 on the Linux console", "\x1B[[A", scan(59)},
      {"Ctrl-Left", "\x1B[1;5D", scan(115)},
      {"Ctrl-Right", "\x1B[1;5C", scan(116)},
      {"Ctrl-Home", "\x1B[1;5H", scan(119)},
      {"Ctrl-End", "\x1B[1;5F", scan(117)},
      {"Ctrl-PgDn", "\x1B[6;5~", scan(118)},
      {"Ctrl-Left in rxvt", "\x1BOd", scan(115)},
      {"Ctrl-F7, the study view's key", "\x1B[18;5~", hostkey::kStudy},
      {"Ctrl-F7 in rxvt", "\x1B[18^", hostkey::kStudy},
      {"Shift-F7, its other key", "\x1B[18;2~", hostkey::kStudy},
      {"Shift-F7 in rxvt", "\x1B[18$", hostkey::kStudy},
      {"Shift-F7 on the Linux console", "\x1B[31~", hostkey::kStudy},
      {"Shift-Left", "\x1B[1;2D", hostkey::kShiftLeft},
      {"Shift-Up in rxvt", "\x1B[a", hostkey::kShiftUp},
      {"plain F7 stays the program's", "\x1B[18~", scan(65)},
      {"e acute in UTF-8", "\xC3\xA9", std::string(1, '\x82')},
      {"box corner in UTF-8", "\xE2\x95\x94", std::string(1, '\xC9')},
  };
  for (const KeyCase& c : cases) {
    const DecodedKey d = decodeKey(c.bytes, sequences, true);
    EXPECT_EQ(d.key, c.key) << c.what;
    EXPECT_EQ(d.length, c.bytes.size()) << c.what;
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilTheInputPauses) {
  const KeySequences sequences = standardKeySequences();
  for (const std::string prefix : {"\x1B", "\x1B[", "\x1B[1;5", "\xE2\x95"}) {
    EXPECT_EQ(decodeKey(prefix, sequences, false).length, 0u) << prefix.substr(1);
  }
  // After the pause the lone Esc is the Esc key, a broken character nothing.
  EXPECT_EQ(decodeKey("\x1B", sequences, true).key, "\x1B");
  EXPECT_EQ(decodeKey("\xE2\x95", sequences, true).key, "");
  EXPECT_EQ(decodeKey("\xE2\x95", sequences, true).length, 2u);
}

TEST(KeyDecoder, SplitsABurstOfKeysInOrder) {
  const std::vector<KeyString> keys = decodeAll("12\x1B[D\r\x1B" "a\x7F", standardKeySequences());
  EXPECT_EQ(keys, (std::vector<KeyString>{"1", "2", scan(75), "\r", "\x1B", "a", "\b"}));
}

TEST(KeyDecoder, SwallowsSequencesItDoesNotKnow) {
  // Shift-F3 and a focus report: nothing of them may arrive as typed text.
  EXPECT_EQ(decodeAll("\x1B[1;2R" "5\x1B[I" "6", standardKeySequences()),
            (std::vector<KeyString>{"5", "6"}));
  // Characters with no code-page-437 form are dropped too.
  EXPECT_EQ(decodeAll("\xE2\x82\xAC" "7", standardKeySequences()), (std::vector<KeyString>{"7"}));
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  // A terminal whose Home key sends what others send for F1.
  const KeySequences sequences = mergeKeySequences({{"\x1BOP", scan(71)}}, standardKeySequences());
  EXPECT_EQ(decodeKey("\x1BOP", sequences, true).key, scan(71));
  EXPECT_EQ(decodeKey("\x1BOQ", sequences, true).key, scan(60));
}

TEST(KeyDecoder, TakesAnUnfinishedUnknownSequenceAsItComes) {
  // Once no key of the table can match, the bytes so far are swallowed at
  // once rather than held and looked at again when more come.
  const KeySequences sequences = standardKeySequences();
  const std::string start = "\x1B[" + std::string(4000, '1');
  const DecodedKey d = decodeKey(start, sequences, false);
  EXPECT_EQ(d.length, start.size());
  EXPECT_TRUE(d.key.empty());
  EXPECT_TRUE(d.unfinished);
  // Given up after a pause, it opens nothing.
  EXPECT_FALSE(decodeKey(start, sequences, true).unfinished);
}

// What a reader fed `chunks` gives, each chunk read without a pause before it.
std::vector<KeyString> readAll(KeyReader& reader, const std::vector<std::string>& chunks) {
  std::vector<KeyString> keys;
  for (const std::string& chunk : chunks) {
    reader.append(chunk, false);
    while (const auto key = reader.next(false)) keys.push_back(key->key);
  }
  return keys;
}

TEST(KeyReader, HoldsOnlyAFewBytesOfALongUnfinishedSequence) {
  // A megabyte pasted after Esc [ with no final byte, read as a terminal
  // gives it: the reader never holds more than the start of one key.
  KeyReader reader(standardKeySequences());
  reader.append("\x1B[", false);
  std::size_t mostHeld = 0;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(readAll(reader, {std::string(4096, i % 2 ? ';' : '7')}), std::vector<KeyString>{});
    mostHeld = std::max(mostHeld, reader.held());
  }
  EXPECT_LE(mostHeld, 8u);
  // Its final byte ends it; what follows is typed again.
  EXPECT_EQ(readAll(reader, {"~x", "\x1B[D"}), (std::vector<KeyString>{"x", scan(75)}));
  EXPECT_EQ(reader.held(), 0u);
}

TEST(KeyReader, EndsAnUnfinishedSequenceAtAPauseOrAByteThatCannotBeInIt) {
  KeyReader reader(standardKeySequences());
  // Split over reads with no pause: still one sequence, swallowed whole.
  EXPECT_EQ(readAll(reader, {"\x1B[99", "9;4", "2Rz"}), std::vector<KeyString>{"z"});
  // A control character cannot be in a sequence: it is a key of its own.
  EXPECT_EQ(readAll(reader, {"\x1B[99", "\r5"}), (std::vector<KeyString>{"\r", "5"}));
  // After a pause the bytes are keys again, as they are when the reader
  // gives the sequence up itself.
  reader.append("\x1B[99", false);
  EXPECT_FALSE(reader.next(false));
  reader.append("1x", true);
  std::vector<KeyString> keys;
  while (const auto key = reader.next(false)) keys.push_back(key->key);
  EXPECT_EQ(keys, (std::vector<KeyString>{"1", "x"}));
  // A key's start stays held until the rest comes; each key gives its byte.
  reader.append("a\x1B[1;", false);
  auto key = reader.next(false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->byte, 'a');
  EXPECT_FALSE(reader.next(false));
  EXPECT_EQ(reader.held(), 4u);
  reader.append("5D", false);
  key = reader.next(false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, scan(115));
  EXPECT_EQ(key->byte, '\0');
}

}  // namespace
}  // namespace boomerang
