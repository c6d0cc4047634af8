// The readout as a front-end lays it out: the launch values, the flight's
// figures and the verdict, and the wrapping of a line to a width.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Readout.h"

namespace boomerang {

struct ReadoutText {
  std::vector<std::string> launch;  // UTF-8, one value a line
  std::vector<std::string> flight;
  std::optional<std::string> verdict;
  bool empty() const { return launch.empty() && flight.empty() && !verdict; }
  friend bool operator==(const ReadoutText&, const ReadoutText&) = default;
};

ReadoutText readoutText(const FlightReport& report);

// The characters of UTF-8 text (code points; a stray byte counts as one).
std::size_t textColumns(std::string_view utf8);

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::u32string codePoints(std::string_view utf8);

// The line in pieces of at most `columns` characters, broken at blanks where
// it can be (the blank dropped) and inside a word only when it must.
std::vector<std::string> wrapText(std::string_view utf8, std::size_t columns);

}  // namespace boomerang
