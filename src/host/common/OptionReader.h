// One reader of command-line options for the program and its tools, so that
// all of them take and refuse options alike:
//   --name=VALUE or --name VALUE, where a next argument starting with "--" is
//     the next option and not a value;
//   a flag given a value ("--summary=yes") is "--summary takes no value";
//   an option or flag given twice is "--name is given twice" (options that
//     may repeat say so);
//   a missing or empty value is "--name: missing value, expected ...".
// Every message is one line without the program's name, with the user's text
// escaped and cut short (shownText).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/TextEscape.h"

namespace boomerang {

class OptionReader {
 public:
  explicit OptionReader(std::vector<std::string_view> arguments) : arguments_(std::move(arguments)) {}
  // argv[1] to argv[argc - 1].
  OptionReader(int argc, char** argv);

  // Moves to the next argument; false at the end or once reading failed.
  bool next();

  // The argument being read, whole, and its name: "--aim" of "--aim=30", the
  // whole argument when it does not start with "--" or has no "=".
  std::string_view argument() const { return argument_; }
  std::string_view name() const { return name_; }
  bool isOption() const { return argument_.starts_with("-"); }

  // Takes the argument as a flag. False, and reading fails, when it was given
  // a value or was given before. `canonical` names a flag that has another
  // spelling.
  bool flag(std::string_view canonical = {});

  struct ValueRules {
    bool mayBeEmpty = false;  // "--keys=" is an empty key script
    bool mayRepeat = false;   // every --throw adds a throw
    std::string_view canonical = {};  // "--colour" for "--color"
  };
  // The option's value: given inline or as the next argument. Nullopt, and
  // reading fails, when it is missing (`expected` says what was expected) or
  // the option was given before.
  std::optional<std::string_view> value(std::string_view expected, ValueRules rules);
  std::optional<std::string_view> value(std::string_view expected) { return value(expected, ValueRules{}); }

  // "unknown option --bogus"
  void refuseUnknown();
  // Ends the reading with `message` (the first failure is kept).
  void fail(std::string message);

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // Whether the option was read (by its canonical name).
  bool given(std::string_view canonical) const { return given_.count(std::string(canonical)) != 0; }

 private:
  bool noteGiven(std::string_view canonical);

  std::vector<std::string_view> arguments_;
  std::size_t index_ = 0;
  std::string_view argument_, name_;
  std::optional<std::string_view> inlineValue_;
  std::set<std::string, std::less<>> given_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace boomerang
