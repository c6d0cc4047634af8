// The rows as columns.
#include "tools/explore/Columns.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "formats/NumberText.h"
#include "host/common/LaunchValue.h"
#include "tools/explore/RowReader.h"

namespace boomerang {

namespace {

// NaN compares unequal even to itself, so readers of the table must test for an empty field with
// std::isnan, as columnSummary does.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr std::int8_t kNoWord = -1;

// Each enumerator is an index into ColumnTable::numbers, so the order must follow kNumberColumns.
// The first four must also follow kThrowValues, because the launch values are stored and read by
// loop index.
enum NumberColumn : std::size_t {
  kVelocity, kAim, kTilt, kLayDown, kMaxHeight, kMaxHeightTime, kFlightTime,
  kLandingX, kLandingY, kLandingTime, kLandingDistance, kReturnDistance, kReturnTime
};
enum CountColumn : std::size_t { kSteps, kFlips };
enum WordColumn : std::size_t { kOutcome, kFault };

// The table stores an outcome as its place in this array, so reordering it changes what stored
// numbers mean. columnSummary's bound of 3 is its length.
constexpr ThrowSummary::Outcome kOutcomes[] = {ThrowSummary::Outcome::Landed, ThrowSummary::Outcome::Failed,
                                               ThrowSummary::Outcome::Unfinished};
constexpr FaultKind kFaults[] = {FaultKind::DivisionByZero, FaultKind::Overflow, FaultKind::IllegalFunctionCall};

// A value that is not listed gives kNoWord; for an outcome, columnSummary then reads back
// Unfinished.
template <typename Value, std::size_t N>
std::int8_t placeOf(const Value (&values)[N], Value value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (values[i] == value) return static_cast<std::int8_t>(i);
  }
  return kNoWord;
}

// A launch value's text as a row reads back.
double textValue(const std::string& text) {
  // from_chars leaves its target alone when it finds no number, so an empty text stays NaN.
  double value = kMissing;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

const std::vector<std::string>& outcomeWords() {
  // Built on the first call and kept in the order of kOutcomes, so a stored place indexes this
  // list directly.
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const ThrowSummary::Outcome outcome : kOutcomes) w.emplace_back(outcomeName(outcome));
    return w;
  }();
  return words;
}

const std::vector<std::string>& faultWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const FaultKind fault : kFaults) w.emplace_back(faultMessage(fault));
    return w;
  }();
  return words;
}

FlightParameters columnParameters(const ColumnTable& table, std::uint64_t row) {
  FlightParameters parameters;
  for (std::size_t i = 0; i < 4; ++i) {
    // The shortest text of the value is the decimal the row printed, which
    // reads back as the single it came from.
    char text[kNumberRoom];
    const char* end = writeShortest(text, table.numbers[i][row]);
    const std::optional<Single> value = readDecimal(std::string_view(text, static_cast<std::size_t>(end - text)));
    // A figure that cannot be read as a single leaves the member as FlightParameters initialised
    // it.
    if (value) parameters.*kThrowValues[i].member = *value;
  }
  return parameters;
}

// Undoes fill() for one row. A word outside 0 to 2 gives Unfinished or no fault instead of
// indexing past the arrays.
ThrowSummary columnSummary(const ColumnTable& table, std::uint64_t row) {
  const auto number = [&](std::size_t column) { return table.numbers[column][row]; };
  ThrowSummary s;
  const std::int8_t outcome = table.words[kOutcome][row];
  s.outcome = outcome >= 0 && outcome < 3 ? kOutcomes[outcome] : ThrowSummary::Outcome::Unfinished;
  const std::int8_t fault = table.words[kFault][row];
  if (fault >= 0 && fault < 3) s.fault = kFaults[fault];
  s.steps = static_cast<int>(table.counts[kSteps][row]);
  s.flips = static_cast<int>(table.counts[kFlips][row]);
  s.maxHeight = number(kMaxHeight);
  s.maxHeightTime = number(kMaxHeightTime);
  s.flightTime = number(kFlightTime);
  // One column decides for the whole landing, since fill() sets its four figures together or
  // leaves all four NaN; returnDistance does the same for the closest return.
  if (!std::isnan(number(kLandingX))) {
    s.landing = TouchDown{number(kLandingX), number(kLandingY), number(kLandingTime), number(kLandingDistance)};
  }
  if (!std::isnan(number(kReturnDistance))) {
    s.closestReturn = ClosestReturn{number(kReturnDistance), number(kReturnTime)};
  }
  return s;
}

// Writes the cells of this row only and leaves rows_ alone, so that ready() can fill the rows of
// different chunks independently. The summary passes through printedSummary first, which makes the
// stored figures those of a printed row.
void ColumnRows::fill(std::uint64_t row, const std::array<double, 4>& launch, const ThrowSummary& summary) const {
  const auto set = [&](std::size_t column, double value) { table_.numbers[column][row] = value; };
  const ThrowSummary s = printedSummary(summary);
  for (std::size_t i = 0; i < 4; ++i) set(i, launch[i]);
  table_.words[kOutcome][row] = placeOf(kOutcomes, s.outcome);
  table_.words[kFault][row] = s.fault ? placeOf(kFaults, *s.fault) : kNoWord;
  table_.counts[kSteps][row] = s.steps;
  table_.counts[kFlips][row] = s.flips;
  set(kMaxHeight, s.maxHeight);
  set(kMaxHeightTime, s.maxHeightTime);
  set(kFlightTime, s.flightTime);
  set(kLandingX, s.landing ? s.landing->x : kMissing);
  set(kLandingY, s.landing ? s.landing->y : kMissing);
  set(kLandingTime, s.landing ? s.landing->time : kMissing);
  set(kLandingDistance, s.landing ? s.landing->distance : kMissing);
  set(kReturnDistance, s.closestReturn ? s.closestReturn->distance : kMissing);
  set(kReturnTime, s.closestReturn ? s.closestReturn->time : kMissing);
}

// A throw's row is its grid index less first_: with first_ at 1000, a chunk starting at 1200 fills
// from row 200. The subtraction is unsigned, so a chunk must not start before first_. Being const,
// this reports nothing itself.
void ColumnRows::ready(const Grid& grid, SweepChunk& chunk) const {
  const std::uint64_t at = chunk.first - first_;
  if (at + chunk.summaries.size() > table_.capacity) return;  // take() says so
  for (std::size_t i = 0; i < chunk.summaries.size(); ++i) {
    const FlightParameters parameters = grid.at(chunk.first + i);
    std::array<double, 4> launch{};
    // Rounded as printed, so that a swept row holds the same launch values as one that add() reads
    // from text.
    for (std::size_t v = 0; v < 4; ++v) launch[v] = printedValue((parameters.*kThrowValues[v].member).toDouble());
    fill(at + i, launch, chunk.summaries[i]);
  }
}

bool ColumnRows::take(const SweepChunk& chunk) {
  const std::uint64_t end = chunk.first - first_ + chunk.throws;
  if (end > table_.capacity) {
    error_ = "more rows than the table has room for";
    return false;
  }
  // Set to the chunk's end, not added to, so the count is right when chunks are taken in order.
  rows_ = end;
  return true;
}

// Appends after the last counted row. With the table full, the row is dropped and only error_
// tells, which flush() turns into false.
void ColumnRows::add(const LaunchTexts& texts, const FlightParameters& /*parameters*/, const ThrowSummary& summary) {
  if (rows_ >= table_.capacity) {
    error_ = "more rows than the table has room for";
    return;
  }
  fill(rows_++, {textValue(texts[0]), textValue(texts[1]), textValue(texts[2]), textValue(texts[3])}, summary);
}

// The result says whether the line could be read as a row; a full table shows in error_ instead.
bool ColumnRows::addLine(std::string_view line) {
  std::string why;
  const std::optional<ReadRow> row = readRow(line, why);
  if (!row) return false;
  add(row->launch, row->parameters, row->summary);
  return true;
}

}  // namespace boomerang
