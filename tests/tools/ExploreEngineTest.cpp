// The explorer's engine from the same process: the columns a run fills are
// its printed rows read back, to the bit; a failed throw's summary carries
// the site of its fault, the same from either kernel.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/ThrowBatch.h"
#include "flight/FlightStep.h"
#include "tools/explore/Columns.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Explorer.h"

namespace boomerang {
namespace {

// Builds an argv as main would get it: the program's name goes in first, and the closing null is
// not counted in the size passed on. The words come by value because argv needs writable
// characters. The pointers lead into these strings, so the name must be inserted before they are
// taken. A reading error fails the test, but the options are still returned.
ExploreOptions optionsOf(std::vector<std::string> words) {
  words.insert(words.begin(), "boomerang-explore");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const OptionsReading reading = parseExploreOptions(static_cast<int>(words.size()), argv.data());
  EXPECT_EQ(reading.error, "");
  return reading.options;
}

// Storage for a ColumnTable.
struct Table {
  // Sizes each column to the full row count first, then hands the table raw pointers into them.
  // The vectors must not be resized afterwards, and a copied Table would still point at the first
  // one's storage.
  explicit Table(std::uint64_t rows)
      : numbers(kNumberColumns.size(), std::vector<double>(rows)),
        counts(kCountColumns.size(), std::vector<std::int64_t>(rows)),
        words(kWordColumns.size(), std::vector<std::int8_t>(rows)) {
    table.capacity = rows;
    for (std::size_t i = 0; i < numbers.size(); ++i) table.numbers[i] = numbers[i].data();
    for (std::size_t i = 0; i < counts.size(); ++i) table.counts[i] = counts[i].data();
    for (std::size_t i = 0; i < words.size(); ++i) table.words[i] = words[i].data();
  }
  std::vector<std::vector<double>> numbers;
  std::vector<std::vector<std::int64_t>> counts;
  std::vector<std::vector<std::int8_t>> words;
  ColumnTable table;
};

// Keeps empty fields, so that a field's position still matches its column name: "a,,b" gives "a",
// "" and "b", and an empty line gives one empty field.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
    fields.push_back(line.substr(at, comma - at));
  }
  fields.push_back(line.substr(at));
  return fields;
}

// Runs the options into columns and into text, and holds every field of the
// one against the other.
void expectColumnsAreTheRows(const ExploreOptions& options, std::uint64_t room) {
  // The room must hold every row of the run, or the first run below ends as Failed.
  Table table(room);
  ColumnRows columns(table.table, 0);
  ExplorerIo io;
  io.rows = &columns;
  io.message = [](const std::string& line) { ADD_FAILURE() << line; };
  ASSERT_EQ(runExplorer(options, io), ExitStatus::Done);

  RowString text;
  TextRows rows(text, RowFormat::Csv, std::nullopt);
  // Only the receiver of the rows changes; a message from this second run is a failure too.
  io.rows = &rows;
  ASSERT_EQ(runExplorer(options, io), ExitStatus::Done);

  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.text.substr(at, end - at));
  }
  ASSERT_FALSE(lines.empty());
  // The first line is the header, so text line r is compared with column entry r - 1.
  ASSERT_EQ(columns.rows(), lines.size() - 1);
  const std::vector<std::string> names = split(lines[0]);
  for (std::size_t r = 1; r < lines.size(); ++r) {
    const std::vector<std::string> fields = split(lines[r]);
    ASSERT_EQ(fields.size(), names.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::string& field = fields[f];
      // The index of this field's column in the list, or -1 when the column is of another kind.
      const auto named = [&](const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i] == names[f]) return static_cast<int>(i);
        }
        return -1;
      };
      SCOPED_TRACE(names[f] + " of row " + std::to_string(r) + ": " + field);
      if (const int i = named(kNumberColumns); i >= 0) {
        const double got = table.numbers[static_cast<std::size_t>(i)][r - 1];
        // An absent number is NaN in the column and an empty field in the text. It is settled
        // before from_chars, which would leave the 0 in place.
        if (field.empty()) {
          EXPECT_TRUE(std::isnan(got));
          continue;
        }
        double want = 0;
        std::from_chars(field.data(), field.data() + field.size(), want);
        // Comparing bytes tells -0 from 0, which == would not.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got;
      } else if (const int c = named(kCountColumns); c >= 0) {
        EXPECT_EQ(std::to_string(table.counts[static_cast<std::size_t>(c)][r - 1]), field);
      } else {
        const int w = named(kWordColumns);
        ASSERT_GE(w, 0);
        const std::int8_t code = table.words[static_cast<std::size_t>(w)][r - 1];
        const std::vector<std::string>& words = w == 0 ? outcomeWords() : faultWords();
        // A negative code stands for no word, printed as an empty field; at() throws on a code
        // past the list.
        EXPECT_EQ(code < 0 ? std::string() : words.at(static_cast<std::size_t>(code)), field);
      }
    }
  }
}

TEST(ExploreEngineTest, ColumnsAreTheRowsReadBackToTheBit) {
  // Failures at velocity 0, throws unfinished, launch values no decimal holds.
  const std::vector<std::string> grid = {"--velocity", "0:50:3.3", "--aim", "0:45:7.7", "--tilt", "0:45:22.5",
                                         "--lay-down", "0:50:25"};
  // 16 velocities, 6 aims, 3 tilts and 3 lay-downs make 864 throws, well within the room.
  expectColumnsAreTheRows(optionsOf(grid), 100000);
  std::vector<std::string> best = grid;
  best.insert(best.end(), {"--best", "5", "--metric", "maxHeight"});
  expectColumnsAreTheRows(optionsOf(best), 5);
  // Refined throws print the menu's short decimals.
  best.push_back("--refine");
  expectColumnsAreTheRows(optionsOf(best), 5);
}

TEST(ExploreEngineTest, ATableWithoutRoomIsSaidNotOverrun) {
  Table table(3);
  ColumnRows columns(table.table, 0);
  ExplorerIo io;
  io.rows = &columns;
  std::string message;
  io.message = [&](const std::string& line) { message = line; };
  // 20 to 40 in steps of 1 is 21 rows for a table of 3.
  EXPECT_EQ(runExplorer(optionsOf({"--velocity", "20:40"}), io), ExitStatus::Failed);
  EXPECT_NE(message.find("more rows than the table has room for"), std::string::npos) << message;
}

// The site that the failing step raises, found by flying the throw again up
// to that step.
FaultSite siteByFlyingAgain(const FlightParameters& parameters) {
  // The loop ends only when a step raises a Fault, so call this just for throws known to fail.
  FlightState state = makeLaunchState(parameters, PlotMode::Perspective);
  for (;;) {
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      return fault.site;
    }
  }
}

TEST(ExploreEngineTest, AFailedThrowsSummaryCarriesItsFaultsSiteFromEitherKernel) {
  std::vector<FlightParameters> throws;
  for (const double velocity : {0.0, 0.001, 50.0}) {
    for (const double layDown : {0.0, 50.0}) {
      FlightParameters p;
      p.velocity = Single::fromDouble(velocity);
      p.layDown = Single::fromDouble(layDown);
      throws.push_back(p);
    }
  }
  int failed = 0;
  for (const FlightKernel kernel : {FlightKernel::Scalar, FlightKernel::Lanes}) {
    const std::vector<ThrowSummary> summaries = summarizeThrows(throws, PlotMode::Perspective, kernel);
    for (std::size_t i = 0; i < throws.size(); ++i) {
      // Skipping throws without a fault also keeps siteByFlyingAgain from being asked for a site
      // that may not exist.
      if (!summaries[i].fault) continue;
      ++failed;
      EXPECT_EQ(summaries[i].faultSite, siteByFlyingAgain(throws[i])) << i;
    }
  }
  // Without this, the test would pass with no site compared at all.
  EXPECT_GE(failed, 2);
}

}  // namespace
}  // namespace boomerang
