// The explorer, run as a program: its rows against the trace tool's summary,
// the same output for any number of jobs, the best and refined throws flown
// again through the trace tool and through the program's menu, the pictures
// read back, and the refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/FlightRun.h"
#include "host/common/LaunchValue.h"
#include "host/common/ShortestDecimal.h"
#include "console/Console.h"
#include "console/NumberReader.h"
#include "host/headless/DisplayDump.h"
#include "support/FakeHost.h"
#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::jsonField;
using testing::runTool;
using testing::splitText;
using testing::ToolRun;

const std::string kHeader =
    "velocity,aim,tilt,layDown,outcome,fault,steps,flips,maxHeight,maxHeightTime,flightTime,landingX,landingY,"
    "landingTime,landingDistance,returnDistance,returnTime";
constexpr std::size_t kFields = 17;
constexpr std::size_t kOutcome = 4, kFault = 5, kLandingX = 11, kReturnDistance = 15;

ToolRun explore(const std::vector<std::string>& arguments) { return runTool(BOOMERANG_EXPLORE, arguments); }

using Row = std::vector<std::string>;

// The rows of a CSV output, checked for its header and its shape.
std::vector<Row> csvRows(const std::string& out) {
  std::vector<std::string> lines = splitText(out, '\n');
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return {};
  EXPECT_EQ(lines.front(), kHeader);
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    rows.push_back(splitText(lines[i], ','));
    // A row that ends in empty fields has fewer parts: fill them in.
    rows.back().resize(kFields);
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), kFields - 1) << lines[i];
  }
  EXPECT_TRUE(out.empty() || out.back() == '\n');
  return rows;
}

std::string unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

// The row that the trace tool's summary gives for the throw of `launch`: the
// same fields, read from its JSON, the launch values as the row gives them.
Row traceRow(const Row& launch) {
  const ToolRun run = runTool(BOOMERANG_TRACE, {"--velocity", launch[0], "--aim", launch[1], "--tilt", launch[2],
                                                "--lay-down", launch[3], "--summary"});
  EXPECT_EQ(run.status, 0) << run.err;
  Row row(launch.begin(), launch.begin() + 4);
  const std::vector<std::string> names = splitText(kHeader, ',');
  for (std::size_t f = 4; f < names.size(); ++f) {
    const std::string value = jsonField(run.out, names[f]);
    row.push_back(value == "null" ? "" : unquoted(value));
  }
  return row;
}

double distanceOf(const Row& row) {
  return row[kReturnDistance].empty() ? INFINITY : std::stod(row[kReturnDistance]);
}

// A grid with failed throws (velocity 0), flips and long flights in it.
const std::vector<std::string> kSampleGrid = {"--velocity", "0:50:12.5", "--aim", "0:45:15",
                                              "--tilt",     "0:45:22.5", "--lay-down", "0:50:25"};

TEST(ExploreToolTest, EveryRowIsTheTraceToolsSummaryOfItsThrow) {
  const ToolRun run = explore(kSampleGrid);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<Row> rows = csvRows(run.out);
  ASSERT_EQ(rows.size(), 5U * 4 * 3 * 3);
  int failed = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool isFailed = rows[i][kOutcome] == "failed";
    failed += isFailed;
    if (i % 3 != 0 && !isFailed) continue;  // a third of the rows, and every failed one
    EXPECT_EQ(rows[i], traceRow(rows[i])) << "row " << i;
  }
  EXPECT_EQ(failed, 4 * 3 * 3);  // every throw at velocity 0
  EXPECT_EQ(rows[0][kOutcome], "failed");
  EXPECT_EQ(rows[0][kFault], "Division by zero");
  EXPECT_EQ(rows[0][kLandingX], "");
  EXPECT_EQ(rows[0][kReturnDistance], "");

  // Nested order: velocity outermost, lay down innermost.
  EXPECT_EQ((Row{rows[0][0], rows[0][3]}), (Row{"0", "0"}));
  EXPECT_EQ((Row{rows[1][0], rows[1][3]}), (Row{"0", "25"}));
  EXPECT_EQ(rows[36][0], "12.5");
  EXPECT_EQ(rows.back()[0], "50");
}

TEST(ExploreToolTest, JsonLinesCarryTheSameFields) {
  const std::vector<Row> rows = csvRows(explore(kSampleGrid).out);
  std::vector<std::string> arguments = kSampleGrid;
  arguments.push_back("--json");
  const ToolRun run = explore(arguments);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = splitText(run.out, '\n');
  ASSERT_EQ(lines.size(), rows.size());
  const std::vector<std::string> names = splitText(kHeader, ',');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t f = 0; f < names.size(); ++f) {
      const std::string value = jsonField(lines[i], names[f]);
      const bool quoted = f == kOutcome || f == kFault;
      EXPECT_EQ(value, rows[i][f].empty() ? "null" : (quoted ? "\"" + rows[i][f] + "\"" : rows[i][f]))
          << lines[i];
    }
  }
}

TEST(ExploreToolTest, RangeValuesAreWorkedOutInDecimal) {
  struct Case {
    std::string range;
    std::vector<std::string> velocities;
  };
  const std::vector<Case> cases = {
      {"0:1:0.3", {"0", "0.300000012", "0.600000024", "0.899999976"}},
      {"29.9:30.1:0.1", {"29.8999996", "30", "30.1000004"}},
      {"50", {"50"}},
      {"49:50:2", {"49"}},
      {"1e1:1.2e1", {"10", "11", "12"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = explore({"--velocity", c.range, "--aim", "15"});
    ASSERT_EQ(run.status, 0) << c.range << run.err;
    std::vector<std::string> velocities;
    for (const Row& row : csvRows(run.out)) velocities.push_back(row[0]);
    EXPECT_EQ(velocities, c.velocities) << c.range;
  }
  // Five hundred steps of a tenth reach 50 exactly: the end is included and
  // value 300 is 30, where adding rounded tenths would have drifted.
  const std::vector<Row> rows = csvRows(explore({"--velocity", "0:50:0.1"}).out);
  ASSERT_EQ(rows.size(), 501U);
  EXPECT_EQ(rows[300][0], "30");
  EXPECT_EQ(rows[123][0], "12.3000002");  // the single nearest to 12.3
  EXPECT_EQ(rows.back()[0], "50");
}

TEST(ExploreToolTest, TheOutputIsTheSameForAnyNumberOfJobsAndEveryKernel) {
  const std::vector<std::string> grid = {"--velocity", "20:40:2", "--aim", "0:45:9", "--tilt", "0:45:9",
                                         "--lay-down", "0:50:10"};
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--json"}, {"--best", "7"}, {"--best", "2", "--refine"},
        {"--best", "24", "--refine"}}) {
    std::vector<std::string> arguments = grid;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<std::string> outputs;
    const std::pair<const char*, const char*> runs[] = {{"1", "scalar"}, {"8", "lanes"}, {"3", "auto"}, {"2", "lanes"}};
    for (const auto& [jobs, kernel] : runs) {
      std::vector<std::string> withJobs = arguments;
      withJobs.insert(withJobs.end(), {"--jobs", jobs, "--kernel", kernel});
      const ToolRun run = explore(withJobs);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      outputs.push_back(run.out);
    }
    EXPECT_GT(outputs[0].size(), 100U);
    for (std::size_t i = 1; i < outputs.size(); ++i) {
      EXPECT_EQ(outputs[0], outputs[i]) << ::testing::PrintToString(extra) << " run " << i;
    }
  }
}

// Steps that are no whole numbers, velocity 0 (every throw fails), tiny
// values and the tops of the ranges: the lanes hand every edge to the
// scalar step, and the rows are the same.
TEST(ExploreToolTest, LanesFlyTheScalarRowsOnAnUnevenGrid) {
  const std::vector<std::string> grid = {"--velocity", "0:50:6.25", "--aim", "1e-30:45:6.7", "--tilt", "0:45:11.25",
                                         "--lay-down", "0.5:50:9.9"};
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--json"}}) {
    std::vector<std::string> outputs;
    for (const char* kernel : {"scalar", "lanes"}) {
      std::vector<std::string> arguments = grid;
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      arguments.insert(arguments.end(), {"--kernel", kernel, "--jobs", "4"});
      const ToolRun run = explore(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      outputs.push_back(run.out);
    }
    EXPECT_NE(outputs[0].find("failed"), std::string::npos);
    EXPECT_TRUE(outputs[0] == outputs[1]) << ::testing::PrintToString(extra);
  }
}

const std::vector<std::string> kSearchGrid = {"--velocity", "24:40:4", "--aim", "0:45:15", "--tilt", "0:45:15",
                                              "--lay-down", "0:50:10"};

TEST(ExploreToolTest, BestAreTheLandedThrowsThatComeNearestBack) {
  const std::vector<Row> all = csvRows(explore(kSearchGrid).out);
  std::vector<Row> expected;
  for (const Row& row : all) {
    if (row[kOutcome] == "landed" && !row[kReturnDistance].empty()) expected.push_back(row);
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Row& a, const Row& b) { return distanceOf(a) < distanceOf(b); });
  expected.resize(6);

  std::vector<std::string> arguments = kSearchGrid;
  arguments.insert(arguments.end(), {"--best", "6"});
  const ToolRun run = explore(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Row> best = csvRows(run.out);
  EXPECT_EQ(best, expected);
  for (const Row& row : best) EXPECT_EQ(row, traceRow(row));

  // More than there are: every one that comes back, still best first.
  arguments.back() = "100000";
  EXPECT_EQ(csvRows(explore(arguments).out).size(), std::count_if(all.begin(), all.end(), [](const Row& r) {
              return r[kOutcome] == "landed" && !r[kReturnDistance].empty();
            }));
}

// The display after a headless run of the program that types the values in
// at the menu and asks for the perspective plot; `report`, when given,
// receives the readout of the flight.
std::string menuFlight(const Row& launch, const testing::TemporaryFolder& folder, std::string* report = nullptr) {
  std::string keys = "xx";
  for (std::size_t i = 0; i < 4; ++i) keys += std::to_string(i + 1) + launch[i] + "<Enter>";
  keys += "6";
  const std::string dump = folder.file("menu.txt");
  const ToolRun run =
      runTool(BOOMERANG_PROGRAM, {"--frontend=headless", "--keys", keys, "--dump", dump, "--report", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  if (report != nullptr) *report = run.out;
  return testing::readWholeFile(dump);
}

// The same plot drawn here, from the values as the trace tool reads them.
std::string expectedFlight(const Row& launch) {
  FlightParameters parameters;
  for (std::size_t i = 0; i < 4; ++i) parameters.*kThrowValues[i].member = *readDecimal(launch[i]);
  boomerang::testing::FakeHost host;
  Console console(host);
  try {
    runFlight(console, parameters, PlotMode::Perspective);
  } catch (const ProgramEnd&) {  // the wait after the landing finds no key
  }
  return dumpDisplay(console.display);
}

// The graphics screen of a dump, without the cursor line.
std::string picture(const std::string& dump) {
  std::string kept;
  for (const std::string& line : splitText(dump, '\n')) {
    if (!line.starts_with("cursor")) kept += line + "\n";
  }
  return kept;
}

TEST(ExploreToolTest, RefinedThrowsComeNearerAndFlyAgainThroughTheTraceAndTheMenu) {
  std::vector<std::string> arguments = kSearchGrid;
  arguments.insert(arguments.end(), {"--best", "3"});
  const std::vector<Row> starts = csvRows(explore(arguments).out);
  arguments.push_back("--refine");
  const ToolRun run = explore(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Row> refined = csvRows(run.out);
  ASSERT_EQ(starts.size(), 3U);
  ASSERT_EQ(refined.size(), 3U);
  // Each refined throw is no worse than its own start, so the k-th best of
  // them is no worse than the k-th best start; the search does find better.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_LE(distanceOf(refined[k]), distanceOf(starts[k]));
  EXPECT_LT(distanceOf(refined[0]), distanceOf(starts[0]));
  EXPECT_TRUE(std::is_sorted(refined.begin(), refined.end(),
                             [](const Row& a, const Row& b) { return distanceOf(a) < distanceOf(b); }));

  testing::TemporaryFolder folder;
  for (const Row& row : refined) {
    SCOPED_TRACE(::testing::PrintToString(row));
    EXPECT_EQ(row[kOutcome], "landed");
    EXPECT_EQ(row, traceRow(row));
    for (std::size_t i = 0; i < 4; ++i) {
      // The shortest form: the menu reads it back to the value that was flown.
      EXPECT_EQ(row[i], shortestMenuDecimal(*readDecimal(row[i])));
      EXPECT_EQ(readNumber(row[i]).value, *readDecimal(row[i]));
    }
    std::string report;
    const std::string menu = menuFlight(row, folder, &report);
    ASSERT_THAT(menu, ::testing::StartsWith("mode graphics"));
    EXPECT_EQ(picture(menu), picture(expectedFlight(row)));
    // The readout of the flight at the menu gives the refined return.
    EXPECT_EQ(jsonField(report, "returnDistance"), row[kReturnDistance]);
    char said[64];
    std::snprintf(said, sizeof said, "Closest return %.1f m", std::stod(row[kReturnDistance]));
    EXPECT_THAT(report, ::testing::HasSubstr(said));
  }
  // A throw of the grid flies the same through the menu as well.
  EXPECT_EQ(picture(menuFlight(starts[0], folder)), picture(expectedFlight(starts[0])));
}

}  // namespace
}  // namespace boomerang
