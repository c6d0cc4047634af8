// Reading options one way for every executable.
#include "host/common/OptionReader.h"

#include <algorithm>
#include <cstdio>

namespace boomerang {

// The words are views into the text behind `list`, so that text must outlive them. Leading,
// doubled and trailing spaces give no empty words: " a  b " gives "a" and "b".
std::vector<std::string_view> words(std::string_view list) {
  std::vector<std::string_view> found;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    // A space at position 0 means an empty word, which is skipped; with no space left, substr
    // takes the whole rest and the loop ends below.
    if (space != 0) found.push_back(list.substr(0, space));
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return found;
}

std::string either(const std::vector<std::string_view>& items, std::string_view conjunction) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The conjunction replaces the comma before the last item, and the test i > 0 keeps a single
    // item bare: "a", "a or b", "a, b or c".
    if (i > 0 && i + 1 == items.size()) {
      text += ' ';
      text += conjunction;
      text += ' ';
    } else if (i > 0) {
      text += ", ";
    }
    text += items[i];
  }
  return text;
}

// The comparison is exact, case included, and the index counts the words of `choices` from 0, so
// reordering that text changes what an index means to the caller.
std::optional<std::size_t> OptionEntry::choiceIndex(std::string_view text) const {
  const std::vector<std::string_view> all = words(choices);
  const auto found = std::find(all.begin(), all.end(), text);
  return found == all.end() ? std::nullopt : std::optional(static_cast<std::size_t>(found - all.begin()));
}

std::string OptionEntry::expectedText() const {
  if (kind == ValueKind::Choice && expected.empty()) return either(words(choices));
  std::string text(kind == ValueKind::WholeNumber && expected.empty() ? "a whole number from 1 to {most}" : expected);
  // Only the first "{most}" is replaced; the 6 is its length. With `most` 8 the default reads "a
  // whole number from 1 to 8".
  if (const std::size_t at = text.find("{most}"); at != std::string::npos) text.replace(at, 6, std::to_string(most));
  return text;
}

const OptionEntry* OptionTable::find(std::string_view name) const {
  for (const OptionEntry& entry : entries) {
    // Without the test for an empty alias, an empty name would match the first entry that has no
    // second spelling.
    if (entry.name == name || (!entry.alias.empty() && entry.alias == name)) return &entry;
  }
  return nullptr;
}

const LaunchValue* OptionTable::findLaunchValue(std::string_view name) const {
  for (const LaunchValue& value : launchValues) {
    if (value.option == name) return &value;
  }
  return nullptr;
}

std::string usageLines(std::span<const OptionEntry> entries, std::size_t column,
                       const std::function<std::string(const OptionEntry&)>& after) {
  std::string text;
  const OptionEntry* previous = nullptr;
  for (const OptionEntry& entry : entries) {
    if (entry.hidden) continue;
    // `previous` is the last entry shown, not the last in the table, so hidden entries neither
    // open a section nor repeat a heading. The first entry shown gets its heading without an empty
    // line before it.
    if (previous == nullptr ? !entry.section.empty() : entry.section != previous->section) {
      if (previous != nullptr) text += "\n";
      if (!entry.section.empty()) text += std::string(entry.section) + ":\n";
    }
    previous = &entry;
    std::string line = "  " + std::string(entry.name);
    if (entry.kind != ValueKind::Flag) {
      line += entry.joinedInUsage ? "=" : " ";
      if (entry.value.empty() && entry.kind == ValueKind::Choice) {
        const std::vector<std::string_view> choices = words(entry.choices);
        for (std::size_t i = 0; i < choices.size(); ++i) {
          if (i > 0) line += '|';
          line += choices[i];
        }
      } else {
        line += entry.value;
      }
    }
    // At least two spaces part the option from its help. With column 30, a line of 28 characters
    // is padded to 30, while one of 29 gets two spaces and its help starts at 31.
    line += line.size() + 2 <= column ? std::string(column - line.size(), ' ') : std::string(2, ' ');
    std::string help = entry.frontend.empty() ? std::string() : std::string(entry.frontend) + ": ";
    help += entry.help;
    // A short alias such as "-h" is left out of the usage here, though optionList() still prints
    // it.
    if (entry.alias.starts_with("--")) help += " (also " + std::string(entry.alias) + ")";
    // The bound is <= so that an empty help still runs once and ends the line. The last piece has
    // no newline, so min() turns npos into the text's end, and start then passes the size.
    for (std::size_t start = 0; start <= help.size();) {
      const std::size_t end = std::min(help.find('\n', start), help.size());
      if (start > 0) line += std::string(column, ' ');
      line += help.substr(start, end - start) + "\n";
      start = end + 1;
    }
    text += line;
    if (after) text += after(entry);
  }
  return text;
}

namespace {

std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Flag: return "flag";
    case ValueKind::Choice: return "choice";
    case ValueKind::WholeNumber: return "number";
    case ValueKind::Decimal: return "decimal";
    case ValueKind::Range: return "range";
    case ValueKind::Text: return "text";
    case ValueKind::File: return "file";
    case ValueKind::Folder: return "folder";
  }
  return "text";
}

}  // namespace

std::string optionList(const OptionTable& table) {
  std::string text;
  for (const OptionEntry& entry : table.entries) {
    if (entry.hidden) continue;
    std::string values(entry.choices);
    if (entry.kind == ValueKind::WholeNumber) values = "1.." + std::to_string(entry.most);
    // File endings "png svg" become "- png svg"; without endings the field is just "-".
    if (entry.standardStream) values = values.empty() ? "-" : "- " + values;
    std::string rest = "\t";
    rest += kindName(entry.kind);
    rest += '\t';
    rest += entry.frontend.empty() ? std::string_view("-") : entry.frontend;
    rest += '\t';
    rest += values;
    rest += '\n';
    text += std::string(entry.name) + rest;
    if (!entry.alias.empty()) text += std::string(entry.alias) + rest;
  }
  for (const LaunchValue& value : table.launchValues) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", value.lowest.toDouble(), value.highest.toDouble());
    text += std::string(value.option) + "\t" + std::string(kindName(table.launchKind)) + "\t-\t" + range + "\n";
  }
  return text;
}

OptionReader::OptionReader(int argc, char** argv) {
  // The arguments are kept as views, so argv's strings must outlive the reader and the values it
  // returns.
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

// value() moves the same index past a value it takes from the next argument, so the caller must
// read an option's value before calling this again, or the value comes up as an argument of its
// own.
bool OptionReader::next() {
  if (failed_ || index_ >= arguments_.size()) return false;
  argument_ = arguments_[index_++];
  // Only the first "=" splits, so "--a=b=c" has the value "b=c". "--a=" has an inline value that
  // is empty, which differs from having none.
  const std::size_t equals = argument_.starts_with("--") ? argument_.find('=') : std::string_view::npos;
  name_ = argument_.substr(0, equals);
  inlineValue_ = equals == std::string_view::npos ? std::nullopt : std::optional(argument_.substr(equals + 1));
  return true;
}

// Spellings share one canonical name in the set, so "--colour" followed by "--color" counts as a
// repeat, and the message then names both.
bool OptionReader::noteGiven(std::string_view canonical) {
  if (canonical.empty()) canonical = name_;
  if (given_.emplace(canonical).second) return true;
  const std::string shown = shownText(canonical);
  fail(canonical == name_ ? shown + " is given twice" : shown + " (or " + shownText(name_) + ") is given twice");
  return false;
}

bool OptionReader::flag(std::string_view canonical) {
  // Checked before the flag is noted, so a flag with a value is refused for the value even when it
  // is also a repeat.
  if (inlineValue_) {
    fail(shownText(name_) + " takes no value");
    return false;
  }
  return noteGiven(canonical);
}

std::optional<std::string_view> OptionReader::value(std::string_view expected, ValueRules rules) {
  // A repeat is refused before any value is looked for, so it is reported even when its value is
  // missing too.
  if (!rules.mayRepeat && !noteGiven(rules.canonical)) return std::nullopt;
  // Repeatable options are still recorded, because given() must answer for them as well.
  if (rules.mayRepeat) given_.emplace(rules.canonical.empty() ? name_ : rules.canonical);
  std::optional<std::string_view> text = inlineValue_;
  // Only "--" marks the next option, so "-5" or "-" is taken as a value. A value that itself
  // starts with "--" has to be given inline.
  if (!text && index_ < arguments_.size() && !arguments_[index_].starts_with("--")) text = arguments_[index_++];
  if (!text || (text->empty() && !rules.mayBeEmpty)) {
    fail(shownText(name_) + ": missing value, expected " + std::string(expected));
    return std::nullopt;
  }
  return text;
}

std::optional<std::string_view> OptionReader::take(const OptionEntry& entry) {
  // A flag that was read gives an empty text, so that callers can tell it from nullopt, the
  // failure.
  if (entry.kind == ValueKind::Flag) return flag(entry.name) ? std::optional<std::string_view>("") : std::nullopt;
  return value(entry.expectedText(),
               {.mayBeEmpty = entry.mayBeEmpty, .mayRepeat = entry.mayRepeat, .canonical = entry.name});
}

void OptionReader::refuseUnknown() { fail("unknown option " + shownText(argument_)); }

void OptionReader::fail(std::string message) {
  // Later failures are dropped, so error() keeps the first cause; next() returns false from then
  // on.
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

}  // namespace boomerang
