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
//
// Each program describes its options once, in a table of OptionEntry: the
// reader finds an argument's entry and reads its flag or value from it, the
// usage text is written from it (usageLines), and --list-options prints it
// for the man-page and completion tests (optionList).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flight/LaunchValues.h"
#include "host/common/TextEscape.h"

namespace boomerang {

enum class ValueKind {
  Flag,         // no value
  Choice,       // one of `choices`
  WholeNumber,  // a whole number from 1 to `most`
  Decimal,      // a launch value: one number in its range
  Range,        // a launch value: A, A:B or A:B:STEP in its range
  Text,         // anything the program reads itself (a key script, V,A,T,L)
  File,         // a file name; `choices` are the endings a completion offers
  Folder,
};

// One option of a program. The names of the fields are those of
// designated initializers, so that a table says what each value is.
struct OptionEntry {
  int id = 0;                    // the program's own name for it
  std::string_view name;         // "--colour"
  ValueKind kind = ValueKind::Flag;
  std::string_view choices = {};   // Choice: "auto truecolor 16"; File: "png svg"
  std::string_view value = {};     // the value in the usage ("FILE"); for a Choice, empty: "auto|truecolor|16"
  // What a missing value says was expected, "{most}" standing for `most`;
  // empty for a Choice ("auto, truecolor or 16") and a WholeNumber
  // ("a whole number from 1 to {most}").
  std::string_view expected = {};
  long long most = 0;
  // The usage's text for it, one line after another; the front-end goes
  // before it ("window: ...") and a second spelling after it ("(also --color)").
  std::string_view help = {};
  std::string_view section = {};   // the usage's heading above it ("Output")
  std::string_view frontend = {};  // the one front-end it is for
  std::string_view alias = {};     // "--color", "-h"
  std::string_view goesWith = {};  // "--png" for --png-size: an error without it
  std::string_view excludes = {};  // an option that cannot be used with it
  bool choosesFrontend = false;    // given, it chooses its front-end when none is named
  bool standardStream = false;     // File: "-" is standard input or output
  bool mayBeEmpty = false;
  bool mayRepeat = false;
  bool joinedInUsage = false;      // the usage writes "--frontend=window|..."
  bool hidden = false;             // in neither the usage nor the list (--list-options)

  // The value's place in `choices`, or nullopt.
  std::optional<std::size_t> choiceIndex(std::string_view text) const;
  // "auto, truecolor or 16", "a whole number from 1 to 8", ...
  std::string expectedText() const;
};

// A program's options: its entries and the launch values it reads (they are
// described in their own table, flight/LaunchValues.h).
struct OptionTable {
  std::span<const OptionEntry> entries;
  std::span<const LaunchValue> launchValues = {};
  ValueKind launchKind = ValueKind::Decimal;

  // By its name or its second spelling.
  const OptionEntry* find(std::string_view name) const;
  const LaunchValue* findLaunchValue(std::string_view name) const;
};

// The words of `list`, split at spaces.
std::vector<std::string_view> words(std::string_view list);
// "a, b or c" (or "a, b and c" with "and").
std::string either(const std::vector<std::string_view>& items, std::string_view conjunction = "or");

// The usage lines of `entries` in their order, hidden ones left out: two
// spaces, the option and its value, then its help from `column` (or two
// spaces further where the option is longer), each further line of help
// indented to `column`; a heading where the section changes, after an empty
// line. `after` may add text after an entry's lines.
std::string usageLines(std::span<const OptionEntry> entries, std::size_t column,
                       const std::function<std::string(const OptionEntry&)>& after = {});

// What --list-options prints: every spelling of every option, one a line of
// four fields between tabs: the name; its kind (flag, choice, number,
// decimal, range, text, file, folder); its front-end or "-"; and its values:
// the choices, a number's "LOW..HIGH", a file's endings (with "-" first when
// it may be standard input or output).
std::string optionList(const OptionTable& table);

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

  // The entry's flag ("" when read) or value, read as the entry says.
  // Nullopt, and reading fails, as for flag() and value().
  std::optional<std::string_view> take(const OptionEntry& entry);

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
