// Reading options one way for every executable.
#include "host/common/OptionReader.h"

namespace boomerang {

OptionReader::OptionReader(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

bool OptionReader::next() {
  if (failed_ || index_ >= arguments_.size()) return false;
  argument_ = arguments_[index_++];
  // Only an argument that starts with "--" is split, and at its first "=": "--a=b=c" gives the
  // name "--a" and the inline value "b=c". Otherwise npos makes substr keep the whole argument as
  // the name.
  const std::size_t equals = argument_.starts_with("--") ? argument_.find('=') : std::string_view::npos;
  name_ = argument_.substr(0, equals);
  inlineValue_ = equals == std::string_view::npos ? std::nullopt : std::optional(argument_.substr(equals + 1));
  return true;
}

bool OptionReader::noteGiven(std::string_view canonical) {
  if (canonical.empty()) canonical = name_;
  // The set holds canonical names, so a second spelling of an option collides with the first; the
  // message then shows both.
  if (given_.emplace(canonical).second) return true;
  const std::string shown = shownText(canonical);
  fail(canonical == name_ ? shown + " is given twice" : shown + " (or " + shownText(name_) + ") is given twice");
  return false;
}

bool OptionReader::flag(std::string_view canonical) {
  if (inlineValue_) {
    fail(shownText(name_) + " takes no value");
    return false;
  }
  return noteGiven(canonical);
}

std::optional<std::string_view> OptionReader::value(std::string_view expected, ValueRules rules) {
  if (!rules.mayRepeat && !noteGiven(rules.canonical)) return std::nullopt;
  // Recorded all the same, so that given() also answers for repeatable options.
  if (rules.mayRepeat) given_.emplace(rules.canonical.empty() ? name_ : rules.canonical);
  std::optional<std::string_view> text = inlineValue_;
  // Taking the next argument here moves index_ past it, so next() will not read it again as an
  // argument of its own. "--name=" already has an inline value, though an empty one, and leaves
  // the next argument alone.
  if (!text && index_ < arguments_.size() && !arguments_[index_].starts_with("--")) text = arguments_[index_++];
  if (!text || (text->empty() && !rules.mayBeEmpty)) {
    fail(shownText(name_) + ": missing value, expected " + std::string(expected));
    return std::nullopt;
  }
  return text;
}

void OptionReader::refuseUnknown() { fail("unknown option " + shownText(argument_)); }

void OptionReader::fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(message);
}

}  // namespace boomerang
