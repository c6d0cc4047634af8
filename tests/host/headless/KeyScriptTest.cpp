// The key script parser: what each piece of a script types, and where a bad
// script goes wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/KeyScript.h"

namespace boomerang {
namespace {

// Checks the script parser with two tables, one of scripts and the keys they give, the other of
// bad scripts and the error each must report. The small helpers build the expected keys: an
// extended key is two bytes, a NUL and then its scan code, and a key may carry a poll count. A
// last test covers how an error is put into words.
KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }
// No poll count is not the same as a count of 0: a key without one is kept for waits, while 0 lets
// the very next poll have it.
ScriptKey key(KeyString k) { return {std::move(k), std::nullopt}; }
ScriptKey afterPolls(KeyString k, int polls) { return {std::move(k), polls}; }

// The script is a C string and cannot hold a NUL, so the tables write that key as <code 0>.
struct Parsed {
  const char* script;
  std::vector<ScriptKey> keys;
};

// GoogleTest finds this by the argument's type and uses it to name the case, quoted and with line
// breaks escaped, instead of dumping the struct's bytes.
void PrintTo(const Parsed& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.script)); }

class KeyScriptParses : public ::testing::TestWithParam<Parsed> {};

TEST_P(KeyScriptParses, IntoTheseKeys) {
  const ParsedKeyScript parsed = parseKeyScript(GetParam().script);
  // The message is built only when the check fails, which is when there is an error to describe.
  ASSERT_TRUE(parsed.ok()) << parsed.error->describe();
  EXPECT_EQ(parsed.keys.all(), GetParam().keys);
}

// Names match in either case, line breaks type nothing, and a poll count passes over them to the
// next key. A lone ">" is an ordinary key, but "<" has to be written <lt>. Keys must stay separate
// and not be joined into one string: <code 0> followed by ";" has the same two bytes as <F1>, yet
// is two keys.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParses,
    ::testing::Values(
        Parsed{"", {}},
        Parsed{"x1 >", {key("x"), key("1"), key(" "), key(">")}},
        Parsed{"<Enter><Esc><Backspace><Tab>", {key("\r"), key("\x1b"), key("\b"), key("\t")}},
        Parsed{"<Left><Right><Up><Down><Home><End><Ins><Del><PgUp><PgDn>",
               {key(scan(75)), key(scan(77)), key(scan(72)), key(scan(80)), key(scan(71)), key(scan(79)),
                key(scan(82)), key(scan(83)), key(scan(73)), key(scan(81))}},
        Parsed{"<CtrlLeft><CtrlRight><CtrlHome><CtrlEnd><CtrlPgDn>",
               {key(scan(115)), key(scan(116)), key(scan(119)), key(scan(117)), key(scan(118))}},
        Parsed{"<F1><F5><F10>", {key(scan(59)), key(scan(63)), key(scan(68))}},
        Parsed{"<CtrlC><CtrlBreak>", {key("\x03"), key("\x03")}},
        Parsed{"<lt><lt>>", {key("<"), key("<"), key(">")}},
        Parsed{"<code 0><code 65><code 255>", {key(KeyString(1, '\0')), key("A"), key("\xff")}},
        // The key of code 0 beside keys with scan codes and beside itself.
        Parsed{"<code 0><F1><code 0><code 0>;<poll 2><code 0>",
               {key(KeyString(1, '\0')), key(scan(59)), key(KeyString(1, '\0')), key(KeyString(1, '\0')), key(";"),
                afterPolls(KeyString(1, '\0'), 2)}},
        Parsed{"<enter><f1><LT>", {key("\r"), key(scan(59)), key("<")}},
        Parsed{"x\n<Enter>\r\ny\n", {key("x"), key("\r"), key("y")}},
        Parsed{"a<poll 3>b<poll 0><F1>c", {key("a"), afterPolls("b", 3), afterPolls(scan(59), 0), key("c")}},
        Parsed{"<poll 1000000000>a\n<poll 0>\n<CtrlPgDn>", {afterPolls("a", 1000000000), afterPolls(scan(118), 0)}}));

struct Refused {
  const char* script;
  std::size_t offset;
  int line;
  int column;
  const char* message;  // a part of it
};

void PrintTo(const Refused& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.script)); }

class KeyScriptRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(KeyScriptRefuses, NamingWhereAndWhy) {
  const Refused& c = GetParam();
  const ParsedKeyScript parsed = parseKeyScript(c.script);
  ASSERT_FALSE(parsed.ok());
  // A refused script gives no keys at all, not even the good ones before the error, such as the
  // "xx" of "xx<Entr>".
  EXPECT_TRUE(parsed.keys.empty());
  EXPECT_EQ(parsed.error->offset, c.offset);
  EXPECT_EQ(parsed.error->line, c.line);
  EXPECT_EQ(parsed.error->column, c.column);
  // Comparing only a part leaves the rest of the wording free to change.
  EXPECT_NE(parsed.error->message.find(c.message), std::string::npos) << parsed.error->message;
}

// The position is where the faulty piece opens, not where the parser noticed the trouble: "<poll
// 1><poll 2>x" is blamed on the second poll, at offset 8, and a poll with only line breaks after
// it on the poll itself. The twenty-digit code is too big for 64 bits and must still be refused as
// over 255, not wrap round to a small number.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptRefuses,
    ::testing::Values(Refused{"xx<Entr>", 2, 1, 3, "unknown key name <Entr>"},
                      Refused{"<>", 0, 1, 1, "unknown key name <>"},
                      Refused{"x<Enter", 1, 1, 2, "unclosed \"<\""},
                      Refused{"a < b", 2, 1, 3, "unclosed \"<\""},
                      Refused{"<code 256>", 0, 1, 1, "at most 255"},
                      Refused{"<code 99999999999999999999>", 0, 1, 1, "at most 255"},
                      Refused{"<code x>", 0, 1, 1, "from 0 to 255"},
                      Refused{"<code >", 0, 1, 1, "from 0 to 255"},
                      Refused{"<poll -1>x", 0, 1, 1, "whole number"},
                      Refused{"x<poll 2>", 1, 1, 2, "no key after it"},
                      Refused{"<poll 1><poll 2>x", 8, 1, 9, "another <poll>"},
                      Refused{"xx\n12\r\n<Foo>", 7, 3, 1, "unknown key name <Foo>"},
                      Refused{"<poll 1>\n\n", 0, 1, 1, "no key after it"}));

TEST(KeyScriptError, DescribesThePositionForTextAndForFiles) {
  const ParsedKeyScript parsed = parseKeyScript("ab\ncd<F11>");
  ASSERT_FALSE(parsed.ok());
  // The line break counts as a character, so <F11> at offset 5 is character 6. Line and column,
  // here 2 and 3, appear only when a file name is given.
  EXPECT_EQ(parsed.error->describe(), "character 6: unknown key name <F11>");
  EXPECT_EQ(parsed.error->describe("keys.txt"), "keys.txt:2:3 (character 6): unknown key name <F11>");
}

}  // namespace
}  // namespace boomerang
