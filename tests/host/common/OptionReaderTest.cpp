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
  OptionReader reader(std::move(arguments));
  std::string read;
  while (reader.next()) {
    const std::string_view name = reader.name();
    std::optional<std::string_view> value;
    if (name == "--flag" || name == "--alias-flag") {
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
    if (value) read += std::string(name) + "=" + std::string(*value) + "\n";
  }
  return reader.failed() ? "error: " + reader.error() : read;
}

TEST(OptionReaderTest, ReadsAndRefusesOptionsOneWay) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string expected;
  };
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
  const std::string error = readAll({"--bogus=" + huge});
  EXPECT_LT(error.size(), 100U) << error;
  EXPECT_TRUE(error.ends_with("...")) << error;
}

}  // namespace
}  // namespace boomerang
