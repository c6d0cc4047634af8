// A run's rows as columns, for a table in the same process (Python's): each
// field of the explorer's rows in the form a table keeps it, filled on the
// worker threads straight from the summaries, with no text in between, and
// equal to the bit to the rows printed and read back.
//   numbers  float64: the launch values and the figures, NaN where the row's
//            field is empty
//   counts   int64: steps and flips
//   words    int8: the outcome and the fault as their place among
//            outcomeWords() and faultWords(); -1 for no fault
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flight/ThrowSummary.h"
#include "tools/explore/Rows.h"

namespace boomerang {

// The columns of each kind, in the order of the rows' fields.
inline constexpr std::array<std::string_view, 13> kNumberColumns = {
    "velocity",      "aim",      "tilt",        "layDown",     "maxHeight",       "maxHeightTime", "flightTime",
    "landingX",      "landingY", "landingTime", "landingDistance", "returnDistance", "returnTime"};
inline constexpr std::array<std::string_view, 2> kCountColumns = {"steps", "flips"};
inline constexpr std::array<std::string_view, 2> kWordColumns = {"outcome", "fault"};

// The words of the outcome and the fault columns, by their place.
const std::vector<std::string>& outcomeWords();
const std::vector<std::string>& faultWords();

// Room for `capacity` rows, each column a run of that many values, held by
// the caller.
struct ColumnTable {
  std::array<double*, kNumberColumns.size()> numbers{};
  std::array<std::int64_t*, kCountColumns.size()> counts{};
  std::array<std::int8_t*, kWordColumns.size()> words{};
  std::uint64_t capacity = 0;
};

// One row of the table read back: its launch values and its summary, every
// figure as printed.
FlightParameters columnParameters(const ColumnTable& table, std::uint64_t row);
ThrowSummary columnSummary(const ColumnTable& table, std::uint64_t row);

// The rows of a run into `table`: the sweep's at their place in its slice
// (the grid's throws from `first` on), the others one after another.
class ColumnRows final : public RowsOut {
 public:
  ColumnRows(const ColumnTable& table, std::uint64_t first) : table_(table), first_(first) {}
  void ready(const Grid& grid, SweepChunk& chunk) const override;
  bool take(const SweepChunk& chunk) override;
  void begin(std::string_view /*shardLine*/) override {}
  void add(const LaunchTexts& texts, const FlightParameters& parameters, const ThrowSummary& summary) override;
  void addRead(const ReadRow& row, std::string_view /*line*/) override { add(row.launch, row.parameters, row.summary); }
  bool addLine(std::string_view line) override;
  bool full() const override { return false; }
  bool flush() override { return error_.empty(); }
  void discard() override {}
  const std::string& error() const override { return error_; }
  // The rows filled.
  std::uint64_t rows() const { return rows_; }

 private:
  void fill(std::uint64_t row, const std::array<double, 4>& launch, const ThrowSummary& summary) const;
  const ColumnTable& table_;
  std::uint64_t first_;
  std::uint64_t rows_ = 0;
  std::string error_;
};

}  // namespace boomerang
