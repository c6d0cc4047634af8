// The explorer's rows read back, field by field, then checked by printing
// them again: only a row that prints as the very line read is taken.
#include "tools/explore/RowReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <array>
#include <cstring>

#include "formats/NumberText.h"
#include "host/common/LaunchValue.h"
#include "host/common/TextEscape.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {

namespace {

// Four launch values, the outcome, the fault, steps, flips and nine figures: 4 + 1 + 1 + 2 + 9 =
// 17.
constexpr std::size_t kRowFields = 17;

// The fields of a row, or nullopt with their number when there are not 17.
std::optional<std::array<std::string_view, kRowFields>> fieldsOf(std::string_view line, std::size_t& count) {
  // The views point into `line`, so they last no longer than its text. Commas are plain separators
  // with no quoting.
  std::array<std::string_view, kRowFields> fields;
  count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // Counting goes on past the last slot so that the error can give the true number of fields. A
    // comma at the end of the line adds one empty field.
    if (count < kRowFields) fields[count] = line.substr(start, comma == line.npos ? line.npos : comma - start);
    ++count;
    if (comma == line.npos) break;
    start = comma + 1;
  }
  if (count != kRowFields) return std::nullopt;
  return fields;
}

// `value` as the rows print their figures.
std::string_view printedText(double value, char (&text)[kNumberRoom]) {
  return std::string_view(text, static_cast<std::size_t>(writeFigure(text, value) - text));
}

// A figure of a row: a finite number written as the explorer writes it.
enum class Figure { Fine, NotANumber, OtherDigits };
// The whole text must be consumed, so "12x" is NotANumber, as are "inf" and a number too large for
// a double. "020" parses as 20 but prints differently, so it is OtherDigits.
Figure figure(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return Figure::NotANumber;
  char printed[kNumberRoom];
  return printedText(value, printed) == text ? Figure::Fine : Figure::OtherDigits;
}

// Accepts "007" and "-0" as 7 and 0; readRow catches such spellings by printing the number again.
std::optional<int> count(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A launch value as the explorer writes it: the 9 significant digits of a
// single-precision value ("32", "0.100000001"), not "+2e1", "020", "-0" or
// "1e-50", which another tool would read as the same value.
std::optional<Single> launchValue(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  float wide = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
  // A text outside the range of float, such as "1e-50", ends here with a range error instead of
  // becoming 0.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(wide)) return std::nullopt;
  // Below 2^-125 the program's single precision rounds as readDecimal does.
  const std::optional<Single> value = std::fabs(wide) >= 0x1p-125F || wide == 0
                                         ? std::optional(Single::fromDouble(wide + 0.0F))  // 0 for -0
                                         : readDecimal(text);
  if (!value) return std::nullopt;
  char printed[kNumberRoom];
  // Printing the value again is what refuses other spellings: "020" gives 20, which prints as
  // "20".
  if (printedText(value->toDouble(), printed) != text) return std::nullopt;
  return value;
}

}  // namespace

// Works on a copy and passes each fractional figure through printedValue, so that a throw just
// flown can be compared with one read from a row. Steps, flips, outcome and fault need no
// rounding.
ThrowSummary printedSummary(const ThrowSummary& summary) {
  ThrowSummary s = summary;
  s.maxHeight = printedValue(s.maxHeight);
  s.maxHeightTime = printedValue(s.maxHeightTime);
  s.flightTime = printedValue(s.flightTime);
  if (s.landing) {
    s.landing->x = printedValue(s.landing->x);
    s.landing->y = printedValue(s.landing->y);
    s.landing->time = printedValue(s.landing->time);
    s.landing->distance = printedValue(s.landing->distance);
  }
  if (s.closestReturn) {
    s.closestReturn->distance = printedValue(s.closestReturn->distance);
    s.closestReturn->time = printedValue(s.closestReturn->time);
  }
  return s;
}

// Rounds in place the one figure that metricOf takes for this metric, leaving the others as they
// are. An absent landing or return stays absent.
void roundRankedFigure(ThrowSummary& s, Metric metric) {
  switch (metric) {
    case Metric::ReturnDistance:
      if (s.closestReturn) s.closestReturn->distance = printedValue(s.closestReturn->distance);
      return;
    case Metric::MaxHeight: s.maxHeight = printedValue(s.maxHeight); return;
    case Metric::FlightTime: s.flightTime = printedValue(s.flightTime); return;
    case Metric::Steps: return;  // a whole number, printed as it is
    case Metric::LandingDistance:
      if (s.landing) s.landing->distance = printedValue(s.landing->distance);
      return;
  }
}

// Checks run from the field count through the launch values, outcome, fault and counts to the
// figures, and the first failure sets `error`. The messages start either with "the " or with a
// verb, which next() relies on when it puts the line number before them.
std::optional<ReadRow> readRow(std::string_view line, std::string& error) {
  std::size_t fieldCount = 0;
  const std::optional<std::array<std::string_view, kRowFields>> read = fieldsOf(line, fieldCount);
  if (!read) {
    error = "has " + std::to_string(fieldCount) + " fields, a row has " + std::to_string(kRowFields);
    return std::nullopt;
  }
  const std::array<std::string_view, kRowFields>& fields = *read;
  ReadRow row;
  for (std::size_t i = 0; i < 4; ++i) {
    const LaunchValue& launch = kThrowValues[i];
    const std::optional<Single> value = launchValue(fields[i]);
    if (!value) {
      // Separates a wrong spelling from a wrong value: "020" is a decimal in range when 20 is, so
      // the message shows the expected "20"; text that is no decimal, or is out of range, gets the
      // accepted range instead.
      const std::optional<Single> other = isDecimal(fields[i]) ? readDecimal(fields[i]) : std::nullopt;
      if (other && inRange(launch, *other)) {
        char printed[kNumberRoom];
        error = "the " + std::string(launch.field) + " " + quotedText(fields[i]) +
                " is not written as the explorer writes it (" + std::string(printedText(other->toDouble(), printed)) +
                ")";
      } else {
        error = "the " + std::string(launch.field) + " " + quotedText(fields[i]) + " is not " + rangeText(launch);
      }
      return std::nullopt;
    }
    // launchValue judges the spelling alone, so a well-written number can still be outside the
    // range.
    if (!inRange(launch, *value)) {
      error = "the " + std::string(launch.field) + " " + quotedText(fields[i]) + " is not " + rangeText(launch);
      return std::nullopt;
    }
    row.parameters.*kThrowValues[i].member = *value;
    row.launch[i] = std::string(fields[i]);
  }
  ThrowSummary& s = row.summary;
  const std::string_view outcome = fields[4];
  if (outcome == "landed") {
    s.outcome = ThrowSummary::Outcome::Landed;
  } else if (outcome == "failed") {
    s.outcome = ThrowSummary::Outcome::Failed;
  } else if (outcome == "unfinished") {
    s.outcome = ThrowSummary::Outcome::Unfinished;
  } else {
    error = "the outcome " + quotedText(outcome) + " is not landed, failed or unfinished";
    return std::nullopt;
  }
  if (!fields[5].empty()) {
    for (const FaultKind kind : {FaultKind::DivisionByZero, FaultKind::Overflow, FaultKind::IllegalFunctionCall}) {
      // The text must equal the message of one of the three kinds exactly; otherwise s.fault stays
      // empty and the row is refused below.
      if (fields[5] == faultMessage(kind)) s.fault = kind;
    }
    if (!s.fault) {
      error = "the fault " + quotedText(fields[5]) + " is not one of the flight's faults";
      return std::nullopt;
    }
  }
  // A fault and the outcome "failed" must come together: throwCaption reads the fault of every
  // failed throw without testing it.
  if (s.fault.has_value() != (s.outcome == ThrowSummary::Outcome::Failed)) {
    error = s.fault ? "has a fault but did not fail" : "failed without a fault";
    return std::nullopt;
  }
  const std::optional<int> steps = count(fields[6]);
  const std::optional<int> flips = count(fields[7]);
  if (!steps || !flips) {
    error = "the " + std::string(steps ? "flips " + quotedText(fields[7]) : "steps " + quotedText(fields[6])) +
            " is not a whole number";
    return std::nullopt;
  }
  // Other spellings are noted here and refused at the end, so that an error saying more about the
  // row's content is reported first. Steps of "007" read as 7, and "7" differs from the field.
  bool otherDigits = std::to_string(*steps) != fields[6] || std::to_string(*flips) != fields[7];
  s.steps = *steps;
  s.flips = *flips;
  // The figures from maxHeight on: three always there, then the landing's
  // four and the return's two, each group whole or empty.
  static constexpr const char* kNames[] = {"maxHeight",   "maxHeightTime",   "flightTime",     "landingX",
                                           "landingY",    "landingTime",     "landingDistance", "returnDistance",
                                           "returnTime"};
  double figures[9] = {};
  bool present[9] = {};
  for (std::size_t i = 0; i < 9; ++i) {
    // The figures follow the eight leading fields: maxHeight is field 8 and returnTime is field
    // 16.
    const std::string_view text = fields[8 + i];
    present[i] = !text.empty();
    if (!present[i]) {
      if (i < 3) {
        error = "has no " + std::string(kNames[i]);
        return std::nullopt;
      }
      // The figure keeps its 0, which is never used: the optional groups are copied only when they
      // are present.
      continue;
    }
    const Figure read = figure(text, figures[i]);
    if (read == Figure::NotANumber) {
      error = "the " + std::string(kNames[i]) + " " + quotedText(text) + " is not a number";
      return std::nullopt;
    }
    otherDigits = otherDigits || read == Figure::OtherDigits;
  }
  s.maxHeight = figures[0];
  s.maxHeightTime = figures[1];
  s.flightTime = figures[2];
  // A group is whole when "all" and "some" agree. With landingX and landingY alone, landing is
  // false and someOfLanding true, so the row is refused.
  const bool landing = present[3] && present[4] && present[5] && present[6];
  const bool someOfLanding = present[3] || present[4] || present[5] || present[6];
  if (landing != someOfLanding || present[7] != present[8]) {
    error = "has some of the figures of its " + std::string(landing != someOfLanding ? "landing" : "return") +
            " but not all";
    return std::nullopt;
  }
  // Keeps the rule that metricOf depends on: a landed throw has its landing, and no other throw
  // has one. The return is not tied to landing in this way, since a throw may land and not come
  // back.
  if (landing != (s.outcome == ThrowSummary::Outcome::Landed)) {
    error = landing ? "has a landing but did not land" : "landed without a landing";
    return std::nullopt;
  }
  if (landing) s.landing = TouchDown{figures[3], figures[4], figures[5], figures[6]};
  if (present[7]) s.closestReturn = ClosestReturn{figures[7], figures[8]};
  // Each field as the explorer prints it, so the row prints as the line read.
  if (otherDigits) {
    error = "is not written as the explorer writes its rows (a figure with other digits or signs)";
    return std::nullopt;
  }
  return row;
}

// Nothing is read yet; the first block is fetched when the first line is asked for.
RowReader::RowReader(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

// The text is not copied, so its characters must outlive the reader. Marking the end of file at
// once keeps nextLine from reaching fread.
RowReader::RowReader(std::string_view text, std::string name) : name_(std::move(name)), text_(text) {
  end_of_file_ = true;
}

bool RowReader::fail(const std::string& why) {
  error_ = name_ + ": " + why;
  return false;
}

// One line without its end; `ended` false when the input ends without one.
bool RowReader::nextLine(std::string_view& line, bool& ended) {
  // The line handed out is a view of this string, so it holds only until the next call.
  line_text_.clear();
  for (;;) {
    // text_ is the unread rest of the current block. A line that spans blocks is gathered piece by
    // piece in line_text_.
    const std::size_t end = text_.find('\n');
    const std::size_t take = end == text_.npos ? text_.size() : end;
    // Tested before appending, so input without line feeds cannot make the string grow past the
    // limit.
    if (line_text_.size() + take > kLongestRowLine) {
      return fail("line " + std::to_string(line_ + 1) + " is longer than any row (" +
                  std::to_string(kLongestRowLine) + " characters or more)");
    }
    line_text_.append(text_.substr(0, take));
    if (end != text_.npos) {
      text_.remove_prefix(end + 1);
      ended = true;
      break;
    }
    // The view is dropped before the buffer it points into is resized and overwritten.
    text_ = {};
    if (end_of_file_) {
      // The input ended right after a line feed, or was empty: false without an error means there
      // are no more lines.
      if (line_text_.empty()) return false;
      ended = false;
      break;
    }
    buffer_.resize(kReadBlock);
    // Cleared so that an old error code is not given as the reason for a failed read.
    errno = 0;
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    // A short read means an error or the end; at the end, the bytes that did arrive are still used
    // below.
    if (n < buffer_.size()) {
      if (std::ferror(file_) != 0) {
        return fail(std::string("cannot read it: ") + (errno != 0 ? std::strerror(errno) : "read error"));
      }
      end_of_file_ = true;
    }
    // Cut to what was read, because copyTo writes the whole buffer.
    buffer_.resize(n);
    ++blocks_;
    if (copy_ != nullptr && std::fwrite(buffer_.data(), 1, n, copy_) != n) {
      return fail(std::string("cannot keep a copy of it to read it again: ") + std::strerror(errno));
    }
    text_ = std::string_view(buffer_.data(), n);
  }
  ++line_;
  // Offsets count bytes including the line feed: a first line of 10 characters starts at 0 and the
  // next at 11. An unended last line adds no extra byte.
  lineStart_ = offset_;
  offset_ += line_text_.size() + (ended ? 1 : 0);
  line = line_text_;
  return true;
}

// Works until a second block is read, since the buffer then no longer holds the first. The block
// in hand is written whole, including lines already returned; nextLine adds each later block as it
// arrives.
bool RowReader::copyTo(std::FILE* copy) {
  if (file_ == nullptr || blocks_ > 1) return false;
  copy_ = copy;
  // A copy that could not be written whole is found short when read back.
  if (blocks_ == 1) std::fwrite(buffer_.data(), 1, buffer_.size(), copy_);
  return true;
}

// Skips headers and shard lines until it has a row. The empty result stands for both the end of
// the input and a failure; error_ is set in the second case.
std::optional<ReadRow> RowReader::next() {
  std::string_view header(kCsvHeader);
  // kCsvHeader carries its line feed, while nextLine gives lines without one.
  header.remove_suffix(1);
  for (;;) {
    std::string_view line;
    bool ended = true;
    if (!nextLine(line, ended)) {
      if (error_.empty() && !header_seen_) fail("it is empty; the explorer's CSV begins with its header line");
      return std::nullopt;
    }
    const std::string at = "line " + std::to_string(line_);
    // A cut line is refused even if it would parse: a last field of "12.34" cut to "12.3" still
    // looks like a good figure.
    if (!ended) {
      fail(at + " is cut short: the input ends inside it");
      return std::nullopt;
    }
    if (line.ends_with('\r')) {
      fail(at + " ends in a carriage return; the explorer's lines end in a line feed alone");
      return std::nullopt;
    }
    // A header is accepted anywhere, not just at the top, so several outputs joined end to end
    // read as one.
    if (line == header) {
      header_seen_ = true;
      continue;
    }
    // These lines are handled before the header test, so they may precede the header. With no
    // handler set, they are treated like any other line and refused.
    if (onShardLine && line.starts_with("# ")) {
      std::string why;
      if (!onShardLine(line, why)) {
        fail(why);
        return std::nullopt;
      }
      continue;
    }
    if (!header_seen_) {
      fail(at + " is not the explorer's CSV header (--from reads CSV: " + quotedText(header, 40) + ")");
      return std::nullopt;
    }
    std::string why;
    std::optional<ReadRow> row = readRow(line, why);
    if (!row) fail(at + ": " + why.insert(0, why.starts_with("the ") ? "" : "the row "));
    return row;
  }
}

}  // namespace boomerang
