/*
 * Reads argument lists through OptionReader in two ways and compares the text of what was read, or
 * the error, with what is expected. In both, next() moves to an argument, name() tells which
 * option it is, and one further call consumes or refuses it; a failure ends the loop, and the
 * error is picked up afterwards. The first way spells out the rules of an option at the call, the
 * second takes them from a table entry. The same small table also feeds the usage text and the
 * option list, so a change to an entry can affect several tests.
 */
#include "host/common/OptionReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boomerang {
namespace {

// Reads `arguments` with a small option set: --flag and --alias-flag (a
// second spelling of --flag), --value V, --keys V (may be empty) and
// --throw V (may repeat). Returns what was read, one "name=value" or "name"
// a line, or the error.
std::string readAll(std::vector<std::string_view> arguments) {
  // The reader gets views, not copies, so the characters behind the arguments must live until this
  // function returns; the result is a string of its own.
  OptionReader reader(std::move(arguments));
  std::string read;
  while (reader.next()) {
    const std::string_view name = reader.name();
    std::optional<std::string_view> value;
    if (name == "--flag" || name == "--alias-flag") {
      // Passing the main spelling for both names is what makes --flag followed by --alias-flag
      // count as a repeat.
      if (reader.flag("--flag")) read += "--flag\n";
      continue;
    }
    if (name == "--value") {
      value = reader.value("a value");
    } else if (name == "--keys") {
      value = reader.value("a key script", {.mayBeEmpty = true});
    } else if (name == "--throw") {
      value = reader.value("V,A,T,L", {.mayRepeat = true});
    } else {
      reader.refuseUnknown();
    }
    // A refused option leaves the value unset and adds no line. An empty value that is allowed is
    // still set, so --keys= gives "--keys=".
    if (value) read += std::string(name) + "=" + std::string(*value) + "\n";
  }
  // On failure the options read before it are dropped from the result and only the error is
  // returned.
  return reader.failed() ? "error: " + reader.error() : read;
}

TEST(OptionReaderTest, ReadsAndRefusesOptionsOneWay) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string expected;
  };
  // Only the first equals sign separates name and value, so --value=a=b reads as a=b. A following
  // argument that starts with two dashes is not taken as a value, which leaves --value --flag
  // without one.
  const std::vector<Case> cases = {
      {{"--value", "3", "--flag"}, "--value=3\n--flag\n"},
      {{"--value=a=b"}, "--value=a=b\n"},
      {{"--value", "-3"}, "--value=-3\n"},  // one dash: a value, not an option
      {{"--keys="}, "--keys=\n"},
      {{"--keys", ""}, "--keys=\n"},
      {{"--throw", "1", "--throw=2"}, "--throw=1\n--throw=2\n"},
      {{"--flag=yes"}, "error: --flag takes no value"},
      {{"--flag="}, "error: --flag takes no value"},
      {{"--flag", "--flag"}, "error: --flag is given twice"},
      {{"--flag", "--alias-flag"}, "error: --flag (or --alias-flag) is given twice"},
      {{"--value", "1", "--value=1"}, "error: --value is given twice"},
      {{"--value"}, "error: --value: missing value, expected a value"},
      {{"--value", "--flag"}, "error: --value: missing value, expected a value"},
      {{"--value="}, "error: --value: missing value, expected a value"},
      {{"--value", ""}, "error: --value: missing value, expected a value"},
      {{"--bogus=1"}, "error: unknown option --bogus=1"},
      {{"-x"}, "error: unknown option -x"},
      {{"word"}, "error: unknown option word"},
      // The first failure is the one reported; reading stops there.
      {{"--flag=1", "--bogus"}, "error: --flag takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(readAll(c.arguments), c.expected);
  }
}

TEST(OptionReaderTest, ALongArgumentIsCutShortInItsMessage) {
  const std::string huge(100'000, '9');
  // The joined string is a temporary that lives to the end of this statement, long enough for the
  // view passed to readAll.
  const std::string error = readAll({"--bogus=" + huge});
  EXPECT_LT(error.size(), 100U) << error;
  EXPECT_TRUE(error.ends_with("...")) << error;
}

// A small table with one option of each sort that lays out or reads
// differently.
constexpr OptionEntry kEntries[] = {
    {.id = 1, .name = "--mode", .kind = ValueKind::Choice, .choices = "fast slow", .help = "how it runs",
     .joinedInUsage = true},
    {.id = 2, .name = "--shade", .kind = ValueKind::Choice, .choices = "auto 16",
     .help = "the colours, on two\nlines", .section = "Looks", .frontend = "terminal", .alias = "--shading"},
    {.id = 3, .name = "--out", .kind = ValueKind::File, .choices = "png", .value = "FILE", .expected = "a file name",
     .help = "the picture", .section = "Looks", .standardStream = true},
    {.id = 4, .name = "--count", .kind = ValueKind::WholeNumber, .value = "N", .most = 8, .help = "how many",
     .section = "Looks"},
    {.id = 5, .name = "--help", .help = "this text", .alias = "-h"},
    {.id = 6, .name = "--secret", .help = "never shown", .hidden = true},
};
// Holds just the first launch value, so --velocity belongs to this table and --aim does not.
constexpr OptionTable kSmallTable{.entries = kEntries, .launchValues = std::span(kLaunchValues).first(1)};

TEST(OptionReaderTest, TheUsageAndTheListAreWrittenFromTheTable) {
  // 14 is the column where the help starts: "  --count N" has 11 characters and gets three spaces.
  // "  --shade auto|16" has 17, already past the column, so two spaces follow, and its second help
  // line is indented by 14. The hidden entry is left out, and the entry without a section after
  // Looks is set off by a blank line.
  EXPECT_EQ(usageLines(kEntries, 14),
            "  --mode=fast|slow  how it runs\n"
            "\n"
            "Looks:\n"
            "  --shade auto|16  terminal: the colours, on two\n"
            "              lines (also --shading)\n"
            "  --out FILE  the picture\n"
            "  --count N   how many\n"
            "\n"
            "  --help      this text\n");
  // Tab-separated name, kind, frontend or a dash, and accepted values. Unlike in the usage, an
  // alias has a line of its own, -h included; the launch value comes after the entries.
  EXPECT_EQ(optionList(kSmallTable),
            "--mode\tchoice\t-\tfast slow\n"
            "--shade\tchoice\tterminal\tauto 16\n"
            "--shading\tchoice\tterminal\tauto 16\n"
            "--out\tfile\t-\t- png\n"
            "--count\tnumber\t-\t1..8\n"
            "--help\tflag\t-\t\n"
            "-h\tflag\t-\t\n"
            "--velocity\tdecimal\t-\t0..50\n");
}

// Reads `arguments` through the small table: "id=value" a line, or the error.
std::string readByTable(std::vector<std::string_view> arguments) {
  OptionReader reader(std::move(arguments));
  std::string read;
  while (reader.next()) {
    // An alias finds the entry of its main name, so both spellings print the same id.
    const OptionEntry* entry = kSmallTable.find(reader.name());
    if (entry == nullptr) {
      reader.refuseUnknown();
    } else if (const std::optional<std::string_view> value = reader.take(*entry)) {
      // A flag that was read gives an empty value, not a missing one: -h comes out as "5=".
      // Testing for emptiness instead would lose it.
      read += std::to_string(entry->id) + "=" + std::string(*value) + "\n";
    }
  }
  return reader.failed() ? "error: " + reader.error() : read;
}

TEST(OptionReaderTest, ReadsAnOptionAsItsEntrySays) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string expected;
  };
  // The expected part of a message comes from the entry: its choices, its range or its own
  // wording. In a repeat, the alias is named when it is the second spelling used: --help -h
  // mentions -h, while -h --help does not. --velocity is refused because find() looks among the
  // entries, not the launch values.
  const std::vector<Case> cases = {
      {{"--mode", "fast", "-h", "--shading=16"}, "1=fast\n5=\n2=16\n"},
      {{"--mode"}, "error: --mode: missing value, expected fast or slow"},
      {{"--count="}, "error: --count: missing value, expected a whole number from 1 to 8"},
      {{"--out", "--count", "2"}, "error: --out: missing value, expected a file name"},
      {{"--shade", "16", "--shading", "auto"}, "error: --shade (or --shading) is given twice"},
      {{"-h", "--help"}, "error: --help is given twice"},
      {{"--help", "-h"}, "error: --help (or -h) is given twice"},
      {{"--help=1"}, "error: --help takes no value"},
      // Hidden, but an option all the same.
      {{"--secret"}, "6=\n"},
      {{"--velocity", "3"}, "error: unknown option --velocity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(readByTable(c.arguments), c.expected);
  }
  // The pointer leads into kLaunchValues itself, not to a copy.
  EXPECT_EQ(kSmallTable.findLaunchValue("--velocity"), &kLaunchValues[0]);
  EXPECT_EQ(kSmallTable.findLaunchValue("--aim"), nullptr);
  EXPECT_EQ(kEntries[1].choiceIndex("16"), 1U);
  // A choice must match as a whole word; "1" is merely the start of "16".
  EXPECT_EQ(kEntries[1].choiceIndex("1"), std::nullopt);
}

}  // namespace
}  // namespace boomerang
