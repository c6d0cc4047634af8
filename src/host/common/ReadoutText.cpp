/*
 * Sorts a flight report into launch lines, flight lines and verdict, and measures, decodes and
 * wraps UTF-8 text. The text functions share one test for bytes that continue a character.
 * Wrapping counts characters to see whether a line is too long, then turns the width into a byte
 * offset on a character boundary, where it looks for a blank.
 */
#include "host/common/ReadoutText.h"

#include <algorithm>
#include <cstddef>

namespace boomerang {

namespace {

bool continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The byte length of the first `count` characters of `text`.
std::size_t prefixBytes(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && continues(static_cast<unsigned char>(text[i]))) ++i;
  }
  return i;
}

}  // namespace

ReadoutText readoutText(const FlightReport& report) {
  ReadoutText text;
  // A report with fewer than kLaunchLines lines puts them all in `launch` and leaves `flight`
  // empty, where a fixed split would run past the end.
  const std::size_t split = std::min(kLaunchLines, report.lines.size());
  text.launch.assign(report.lines.begin(), report.lines.begin() + static_cast<std::ptrdiff_t>(split));
  text.flight.assign(report.lines.begin() + static_cast<std::ptrdiff_t>(split), report.lines.end());
  text.verdict = report.verdict;
  return text;
}

std::size_t textColumns(std::string_view utf8) {
  std::size_t columns = 0;
  for (const char c : utf8) columns += continues(static_cast<unsigned char>(c)) ? 0 : 1;
  return columns;
}

std::u32string codePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Strips the length marker from the lead byte: for three bytes, 0x7F >> 3 is 0x0F. E2 82 AC
    // then builds 0x2, 0x82 and 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    std::size_t k = 1;
    for (; k < length && i + k < utf8.size() && continues(static_cast<unsigned char>(utf8[i + k])); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (k < length || (length == 1 && lead >= 0x80)) code = U'\uFFFD';
    out += code;
    // A sequence cut short advances only past the bytes it used, so the character after it is
    // still decoded.
    i += k;
  }
  return out;
}

std::vector<std::string> wrapText(std::string_view utf8, std::size_t columns) {
  std::vector<std::string> pieces;
  if (columns == 0) return pieces;
  while (textColumns(utf8) > columns) {
    const std::size_t fits = prefixBytes(utf8, columns);
    // The last blank within the width, or the blank just after it.
    std::size_t cut = utf8.size() > fits && utf8[fits] == ' ' ? fits : utf8.rfind(' ', fits);
    // A blank at position 0 would give an empty piece, so it counts as none. The cut inside the
    // word takes at least one character, which keeps the loop moving.
    if (cut == std::string_view::npos || cut == 0) {
      pieces.emplace_back(utf8.substr(0, fits));
      utf8.remove_prefix(fits);
    } else {
      pieces.emplace_back(utf8.substr(0, cut));
      utf8.remove_prefix(cut + 1);
    }
    while (!utf8.empty() && utf8.front() == ' ') utf8.remove_prefix(1);
  }
  // An empty line still gives one empty piece, but blanks trimmed off the end add none.
  if (!utf8.empty() || pieces.empty()) pieces.emplace_back(utf8);
  return pieces;
}

}  // namespace boomerang
