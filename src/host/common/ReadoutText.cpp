#include "host/common/ReadoutText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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
  const std::size_t split = std::min(kLaunchLines, report.lines.size());
  text.launch.assign(report.lines.begin(), report.lines.begin() + static_cast<std::ptrdiff_t>(split));
  text.flight.assign(report.lines.begin() + static_cast<std::ptrdiff_t>(split), report.lines.end());
  text.verdict = report.verdict;
  text.finished = report.finished();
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

namespace {

bool isUnit(std::string_view word) { return word == "m" || word == "s" || word == "m/s" || word == "m/s,"; }

std::vector<std::string_view> splitWords(std::string_view utf8) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < utf8.size()) {
    while (i < utf8.size() && utf8[i] == ' ') ++i;
    if (i == utf8.size()) break;
    const std::size_t end = std::min(utf8.find(' ', i), utf8.size());
    words.push_back(utf8.substr(i, end - i));
    i = end;
  }
  return words;
}

// How firmly the blank before words[k] holds its two words together: 2 for
// a figure and its unit, 1 between "at" and the figure after it and between
// a unit and an "at" after it, 0 where a line may break.
int bond(const std::vector<std::string_view>& words, std::size_t k) {
  if (isUnit(words[k])) return 2;
  if (words[k] == "at" && isUnit(words[k - 1])) return 1;
  if (words[k - 1] == "at") return 1;
  return 0;
}

// The text from the first word of a range to its last, blanks as they stand.
std::string_view span(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
  const char* begin = words[from].data();
  const char* end = words[to - 1].data() + words[to - 1].size();
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Cuts words[from, to) into ranges that each fit the width where they can:
// whole where they fit, otherwise apart at their loosest blanks.
void units(const std::vector<std::string_view>& words, std::size_t from, std::size_t to, int level,
           std::size_t limit, const TextWidth& width, std::vector<std::pair<std::size_t, std::size_t>>& out) {
  if (width(span(words, from, to)) <= limit || to - from == 1) {
    out.emplace_back(from, to);
    return;
  }
  // At level L the words stay together across blanks of a bond above L.
  std::size_t start = from;
  for (std::size_t k = from + 1; k <= to; ++k) {
    if (k == to || level < 0 || bond(words, k) <= level) {
      units(words, start, k, level - 1, limit, width, out);
      start = k;
    }
  }
}

}  // namespace

std::vector<std::string> wrapText(std::string_view utf8, std::size_t columns) {
  if (columns == 0) return {};
  return wrapText(utf8, columns, [](std::string_view piece) { return textColumns(piece); });
}

std::vector<std::string> wrapText(std::string_view utf8, std::size_t limit, const TextWidth& width) {
  const std::vector<std::string_view> words = splitWords(utf8);
  if (width(utf8) <= limit) return {std::string(utf8)};
  if (words.empty()) return {""};
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t start = 0;
  for (std::size_t k = 1; k <= words.size(); ++k) {
    if (k == words.size() || bond(words, k) == 0) {
      units(words, start, k, 1, limit, width, parts);
      start = k;
    }
  }
  // Greedy filling; a word too wide alone for a line is cut between its
  // characters, at least one a piece.
  std::vector<std::string> pieces;
  std::size_t lineFrom = parts.front().first;
  std::size_t lineTo = parts.front().second;
  const auto flush = [&] {
    std::string_view line = span(words, lineFrom, lineTo);
    while (width(line) > limit) {
      std::size_t count = 1;
      while (prefixBytes(line, count + 1) < line.size() && width(line.substr(0, prefixBytes(line, count + 1))) <= limit) {
        ++count;
      }
      const std::size_t bytes = prefixBytes(line, count);
      pieces.emplace_back(line.substr(0, bytes));
      line.remove_prefix(bytes);
    }
    pieces.emplace_back(line);
  };
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (width(span(words, lineFrom, parts[i].second)) <= limit) {
      lineTo = parts[i].second;
    } else {
      flush();
      lineFrom = parts[i].first;
      lineTo = parts[i].second;
    }
  }
  flush();
  return pieces;
}

ReadoutText menuReadoutText(std::span<const Single, 5> menuValues, const FlightReport* lastThrow) {
  FlightParameters values;
  values.velocity = menuValues[0];
  values.aim = menuValues[1];
  values.tilt = menuValues[2];
  values.layDown = menuValues[3];
  values.viewAngle = menuValues[4];
  ReadoutText text;
  text.launch = launchLines(values);
  if (lastThrow != nullptr && lastThrow->finished()) {
    const ReadoutText flown = readoutText(*lastThrow);
    text.heading = "Last throw: " + launchSummary(lastThrow->parameters);
    text.flight = flown.flight;
    text.verdict = flown.verdict;
    text.finished = true;
  }
  return text;
}

std::string readoutTextJson(const ReadoutText& text) {
  return "{\"launch\":" + jsonStrings(text.launch) + ",\"heading\":" + jsonStringOrNull(text.heading) +
         ",\"flight\":" + jsonStrings(text.flight) + ",\"verdict\":" + jsonStringOrNull(text.verdict) +
         ",\"finished\":" + (text.finished ? "true" : "false") + "}";
}

}  // namespace boomerang
