// The readout as a front-end lays it out: the launch values, the flight's
// figures and the verdict, and the wrapping of a line to a width. During a
// flight the launch values are the flight's; back at the menu they are the
// menu's, and the figures of the flight already flown follow under a heading
// that names it as the last throw, with its values.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Readout.h"

namespace boomerang {

struct ReadoutText {
  std::vector<std::string> launch;  // UTF-8, one value a line
  // Over the flight's figures when they are not of the values above:
  // "Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0".
  std::optional<std::string> heading;
  std::vector<std::string> flight;
  std::optional<std::string> verdict;
  bool finished = false;  // the flight shown is over
  bool empty() const { return launch.empty() && !heading && flight.empty() && !verdict; }
  friend bool operator==(const ReadoutText&, const ReadoutText&) = default;
};

// A flight as it is flown, or just ended, on the plot.
ReadoutText readoutText(const FlightReport& report);

// The menu: its values, and the last throw's figures, if there was one.
ReadoutText menuReadoutText(std::span<const Single, 5> menuValues, const FlightReport* lastThrow);

// {"launch":[...],"heading":"..." or null,"flight":[...],"verdict":"..." or
// null,"finished":true or false}
std::string readoutTextJson(const ReadoutText& text);

// The characters of UTF-8 text (code points; a stray byte counts as one).
std::size_t textColumns(std::string_view utf8);

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::u32string codePoints(std::string_view utf8);

// The line in pieces of at most `columns` characters, broken at blanks where
// it can be (the blank dropped) and inside a word only when it must. A figure
// keeps its unit, and "7.8 m at 1.2 s" stays whole, wherever the width allows.
std::vector<std::string> wrapText(std::string_view utf8, std::size_t columns);

// The same with the width of a piece measured by `width` (in pixels, say)
// against `limit`.
using TextWidth = std::function<std::size_t(std::string_view)>;
std::vector<std::string> wrapText(std::string_view utf8, std::size_t limit, const TextWidth& width);

}  // namespace boomerang
