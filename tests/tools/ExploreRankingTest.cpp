// How the explorer ranks and refines: --best by each metric against the whole
// grid's rows, refined throws printed once each, an empty ranking said on
// stderr, the map's best throw and captions by its metric, and the links
// that carry a throw to the page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flight/LaunchValues.h"
#include "host/common/LaunchValue.h"
#include "host/common/ShortestDecimal.h"
#include "tools/ToolRun.h"
#include "tools/explore/Ranking.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {
namespace {

using testing::jsonField;
using testing::runTool;
using testing::splitText;
using testing::ToolRun;

using Row = std::map<std::string, std::string>;

// The rows of a CSV output by field name; fields that hold no comma only.
std::vector<Row> rowsOf(const std::string& out) {
  const std::vector<std::string> lines = splitText(out, '\n');
  // Without this, lines.front() would read from an empty vector when the tool printed nothing.
  if (lines.empty()) return {};
  const std::vector<std::string> names = splitText(lines.front(), ',');
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = splitText(lines[i], ',');
    // A short line is padded with empty fields and a long one is cut, so fields[f] below stays in
    // range for each name in the header.
    fields.resize(names.size());
    Row row;
    for (std::size_t f = 0; f < names.size(); ++f) row[names[f]] = fields[f];
    rows.push_back(row);
  }
  return rows;
}

// `arguments` is taken by value, so a shared list such as kGrid can be extended for one run
// without changing for the next.
ToolRun explore(std::vector<std::string> arguments, const std::vector<std::string>& more = {}) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return runTool(BOOMERANG_EXPLORE, arguments);
}

// The identity of a throw as printed: two rows count as the same throw only when the texts of all
// four launch values are equal.
std::string launchOf(const Row& row) {
  return row.at("velocity") + "," + row.at("aim") + "," + row.at("tilt") + "," + row.at("layDown");
}

// Failed throws (velocity 0), throws too slow to come back, and long flights.
const std::vector<std::string> kGrid = {"--velocity", "0:50:5", "--aim", "0:45:9", "--tilt", "0:20:10"};

// The expected ranking is worked out here from the unranked rows of the same grid, then compared
// with what --best prints.
TEST(ExploreRankingTest, BestRanksTheLandedThrowsByTheMetric) {
  const std::vector<Row> all = rowsOf(explore(kGrid).out);
  // kGrid has 11 velocities, 6 aims and 3 tilts with both ends included, so 198 throws; the guard
  // keeps the ranking from being tested on a handful of rows.
  ASSERT_GT(all.size(), 100U);
  struct Case {
    std::string metric;  // empty: none given
    std::string field;
    bool largestFirst;
  };
  for (const Case& c : {Case{"", "returnDistance", false}, Case{"returnDistance", "returnDistance", false},
                        Case{"landingDistance", "landingDistance", false}, Case{"maxHeight", "maxHeight", true},
                        Case{"flightTime", "flightTime", true}, Case{"steps", "steps", true}}) {
    SCOPED_TRACE(c.metric);
    std::vector<Row> expected;
    for (const Row& row : all) {
      // A landed throw can still have an empty field for the metric. Such rows are unranked, and
      // std::stod below would throw on their empty text.
      if (row.at("outcome") == "landed" && !row.at(c.field).empty()) expected.push_back(row);
    }
    // Equals keep their grid order.
    std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
      const double x = std::stod(a.at(c.field)), y = std::stod(b.at(c.field));
      return c.largestFirst ? x > y : x < y;
    });
    // If fewer than seven throws qualified, resize would add empty rows, which match no printed
    // row, so the comparison below would fail instead of passing on a short list.
    expected.resize(7);
    std::vector<std::string> arguments = {"--best", "7"};
    // The first case passes no --metric at all, which pins returnDistance as the default, smallest
    // first.
    if (!c.metric.empty()) arguments.insert(arguments.end(), {"--metric", c.metric});
    const ToolRun run = explore(kGrid, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Whole rows are compared as text and in order, so a ranked row must print each field just as
    // the full grid prints it.
    EXPECT_EQ(rowsOf(run.out), expected);
  }
}

// Starts that refine to the same throw must not fill several rows. The test first proves that its
// fixture has such starts, then asks for three refined rows and expects three different launches.
TEST(ExploreRankingTest, RefinedThrowsArePrintedOnceEachWithTheNextStartsFillingIn) {
  // The three best starts of this grid all end on the same throw.
  const std::vector<std::string> grid = {"--velocity", "30:36", "--aim", "0:10"};
  const std::vector<Row> starts = rowsOf(explore(grid, {"--best", "3"}).out);
  ASSERT_EQ(starts.size(), 3U);
  std::set<std::string> endsOfStarts;
  for (const Row& start : starts) {
    // A grid of one throw, so --refine without --best prints just the end of this start.
    const std::vector<Row> alone = rowsOf(explore({"--velocity", start.at("velocity"), "--aim", start.at("aim"),
                                                   "--tilt", start.at("tilt"), "--lay-down", start.at("layDown"),
                                                   "--refine"})
                                              .out);
    ASSERT_EQ(alone.size(), 1U);
    endsOfStarts.insert(launchOf(alone[0]));
  }
  // A precondition of the checks below: if the starts ended on different throws, three distinct
  // rows would prove nothing about leaving out repeats.
  ASSERT_EQ(endsOfStarts.size(), 1U) << "the fixture no longer has starts that meet";

  for (const std::string metric : {"returnDistance", "flightTime"}) {
    SCOPED_TRACE(metric);
    // Flight time ranks from the largest down, return distance from the smallest up; the order
    // check below turns on this.
    const bool largest = metric == std::string("flightTime");
    const ToolRun run = explore(grid, {"--best", "3", "--refine", "--metric", metric});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Row> refined = rowsOf(run.out);
    // Since the best three starts by return distance share one end, a full count of three there
    // means that further starts were refined to fill the gaps.
    ASSERT_EQ(refined.size(), 3U);
    std::set<std::string> launches;
    for (const Row& row : refined) {
      EXPECT_EQ(row.at("outcome"), "landed");
      launches.insert(launchOf(row));
    }
    EXPECT_EQ(launches.size(), 3U) << run.out;
    // The comparison is strict, so neighbours with equal metric values still count as sorted. The
    // order is that of the refined values, not of the starts.
    EXPECT_TRUE(std::is_sorted(refined.begin(), refined.end(), [&](const Row& a, const Row& b) {
      const double x = std::stod(a.at(metric)), y = std::stod(b.at(metric));
      return largest ? x > y : x < y;
    }));
  }
  // By return distance, the throw every best start ends on is one of the rows.
  std::set<std::string> byReturn;
  // No --metric here, as in the runs of the single starts above, so both refine by the same
  // default and can end on the same launch text.
  for (const Row& row : rowsOf(explore(grid, {"--best", "3", "--refine"}).out)) byReturn.insert(launchOf(row));
  EXPECT_EQ(byReturn.count(*endsOfStarts.begin()), 1U);
}

// An empty ranking is a valid answer, not an error: status 0, one line on stderr, and stdout still
// well formed for its format.
TEST(ExploreRankingTest, ARankingWithNothingInItSaysSoOnStderr) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  // The wording follows the metric. Ranking by return distance needs a throw that lands and comes
  // back, while maxHeight needs only a landing; the comma in "lands," keeps the third case from
  // matching the longer message.
  for (const Case& c : {Case{{"--best", "3", "--velocity", "0:5"}, "no throw of the grid lands and comes back"},
                        Case{{"--refine", "--velocity", "0:5"}, "no throw of the grid lands and comes back"},
                        Case{{"--best", "3", "--velocity", "0", "--aim", "0:45", "--metric", "maxHeight"},
                             "no throw of the grid lands,"},
                        Case{{"--best", "3", "--velocity", "0:5", "--json"}, "no best throw"}}) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = explore(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.err, ::testing::StartsWith("boomerang-explore: "));
    EXPECT_THAT(run.err, ::testing::HasSubstr(c.says));
    // The first line break must be the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // CSV still prints its header line when no row follows; JSON has no header, so its output has
    // no line at all.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.arguments.back() == "--json" ? 0 : 1);
  }
  // A ranking with rows in it says nothing.
  EXPECT_EQ(explore({"--best", "3", "--velocity", "30:33"}).err, "");
}

// The map of a grid, its summaries flown here.
HeatMap mapOf(const std::vector<std::string>& arguments, Metric metric) {
  std::vector<char*> argv;
  std::string name = "boomerang-explore";
  argv.push_back(name.data());
  // argv needs writable characters, hence the copies. They must outlive the parse and must not be
  // added to once pointers are taken, since growing the vector could move the strings.
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  const OptionsReading reading = parseExploreOptions(static_cast<int>(argv.size()), argv.data());
  // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so
  // cannot be used in a function that returns a map.
  EXPECT_EQ(reading.error, "");
  MapRecorder recorder(reading.options.grid, metric);
  // Each summary is recorded under the grid index of its throw, the same index that grid.at()
  // turned into launch values.
  for (std::uint64_t i = 0; i < reading.options.grid.size(); ++i) {
    recorder.record(i, flyThrow(reading.options.grid.at(i), PlotMode::Perspective));
  }
  return recorder.map();
}

TEST(ExploreRankingTest, TheMapMarksTheBestThrowByItsMetricAndNamesTheFixedValues) {
  struct Case {
    Metric metric;
    std::string best;  // of --best 1 --metric with the same grid
    std::string metricName;
    std::string caption;  // after the launch values, rounded as the readout rounds
  };
  const std::vector<std::string> grid = {"--velocity", "10:50:5", "--aim", "0:45:5"};
  for (const Case& c : {Case{Metric::ReturnDistance, "", "returnDistance", "returns to [0-9]+\\.[0-9] m"},
                        Case{Metric::LandingDistance, "", "landingDistance", "lands [0-9]+\\.[0-9] m from the launch point"},
                        Case{Metric::MaxHeight, "", "maxHeight", "highest point [0-9]+\\.[0-9] m"},
                        Case{Metric::FlightTime, "", "flightTime", "flight time [0-9]+\\.[0-9] s"},
                        Case{Metric::Steps, "", "steps", "[0-9]+ steps"}}) {
    SCOPED_TRACE(c.metricName);
    const HeatMap map = mapOf(grid, c.metric);
    const std::vector<Row> best = rowsOf(explore(grid, {"--best", "1", "--metric", c.metricName}).out);
    ASSERT_EQ(best.size(), 1U);
    ASSERT_TRUE(map.best.has_value());
    const std::size_t x = *map.best % map.xValues.size(), y = *map.best / map.xValues.size();
    EXPECT_EQ(map.xValues[x], std::stod(best[0].at("velocity")));
    EXPECT_EQ(map.yValues[y], std::stod(best[0].at("aim")));
    EXPECT_THAT(map.bestLabel, ::testing::MatchesRegex("best: velocity " + best[0].at("velocity") + ", aim " +
                                                       best[0].at("aim") + ", " + c.caption));
    EXPECT_EQ(map.fixedLabel, "tilt 10\u00B0, lay down 7\u00B0");
  }
  EXPECT_EQ(mapOf({"--tilt", "0:45:5", "--lay-down", "0:50:10", "--velocity", "28.5"}, Metric::MaxHeight).fixedLabel,
            "velocity 28.5 m/s, aim 15\u00B0");
  // Nothing to mark: the caption says why.
  const HeatMap none = mapOf({"--velocity", "0", "--aim", "0:45:15", "--tilt", "0:20:10"}, Metric::FlightTime);
  EXPECT_FALSE(none.best.has_value());
  EXPECT_EQ(none.bestLabel, "no best throw: none lands");
}

TEST(ExploreRankingTest, CaptionsRoundTheirFiguresAsTheReadoutDoes) {
  // A refined throw comes back to within a micrometre; a tiny negative
  // figure shows no sign.
  EXPECT_EQ(metricCaption(Metric::ReturnDistance, 2.394e-07), "returns to 0.0 m");
  EXPECT_EQ(metricCaption(Metric::ReturnDistance, -1e-9), "returns to 0.0 m");
  EXPECT_EQ(metricCaption(Metric::LandingDistance, 21.0453004), "lands 21.0 m from the launch point");
  EXPECT_EQ(metricCaption(Metric::MaxHeight, 7.24584198), "highest point 7.2 m");
  EXPECT_EQ(metricCaption(Metric::FlightTime, 8.79999), "flight time 8.8 s");
  EXPECT_EQ(metricCaption(Metric::Steps, 88), "88 steps");

  const LaunchTexts texts = {"33.389652", "0.000038146973", "11.022102", "6.9999924"};
  ThrowSummary back;
  back.outcome = ThrowSummary::Outcome::Landed;
  back.closestReturn = ClosestReturn{1.01674337e-06, 5.5};
  EXPECT_EQ(throwCaption(texts, back),
            "velocity 33.389652 m/s, aim 0.000038146973, tilt 11.022102, lay down 6.9999924: returns to 0.0 m");
  ThrowSummary away = back;
  away.closestReturn.reset();
  EXPECT_THAT(throwCaption(texts, away), ::testing::EndsWith(": does not come back"));
  ThrowSummary failed;
  failed.outcome = ThrowSummary::Outcome::Failed;
  failed.fault = FaultKind::DivisionByZero;
  EXPECT_THAT(throwCaption(texts, failed), ::testing::EndsWith(": failed, Division by zero"));
}

TEST(ExploreRankingTest, LinksCarryEachPrintedThrowInItsShortestDecimals) {
  const std::string base = "https://example.org/boomerang.html";
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"--best", "3"}, {"--best", "2", "--refine"}}) {
    SCOPED_TRACE(::testing::PrintToString(more));
    std::vector<std::string> arguments = {"--velocity", "30:36", "--aim", "0:10", "--link", base};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ToolRun run = explore(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Row> rows = rowsOf(run.out);
    // With no rows the loop below would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
      const std::string& link = row.at("link");
      ASSERT_THAT(link, ::testing::StartsWith(base + "#velocity="));
      // `at` walks through the link. It starts just after the '#', on the first value's name.
      std::size_t at = base.size() + 1;
      // The link must hold the values in the order of kThrowValues, under their option names
      // without the two dashes: "lay-down" in the link, but "layDown" as the column.
      for (const LaunchValue& value : kThrowValues) {
        const std::string name = std::string(value.option.substr(2)) + "=";
        ASSERT_EQ(link.compare(at, name.size(), name), 0) << link;
        at += name.size();
        // The last value has no '&' after it, so find returns npos and min brings that back to the
        // end of the link.
        const std::size_t end = std::min(link.find('&', at), link.size());
        const std::string text = link.substr(at, end - at);
        // The very value of the row, in its shortest form.
        EXPECT_EQ(readDecimal(text), readDecimal(row.at(std::string(value.field)))) << link;
        // Writing the parsed value again must give the same text, so a link with extra digits
        // fails even though it reads back as the same number.
        EXPECT_EQ(text, shortestMenuDecimal(*readDecimal(text)));
        at = end + 1;
      }
      // After the last value `end` is link.size(), so `at` ends one past it. Anything following
      // the fourth value would leave `at` short.
      EXPECT_EQ(at, link.size() + 1) << link;
    }
  }
  // The throws named for a plot, and JSON lines, carry it as well.
  const std::string json = explore({"--best", "1", "--json", "--link", base}).out;
  // jsonField returns the value with its quotes, so they are part of the expected text.
  EXPECT_EQ(jsonField(json, "link"), "\"" + base + "#velocity=32&aim=15&tilt=10&lay-down=7\"");
}

TEST(ExploreRankingTest, LinkTextsForValuesOfEveryKind) {
  struct Case {
    float velocity, aim, tilt, layDown;
    std::string link;
  };
  // The values are floats and must print with the shortest digits for a float: 0.1F gives "0.1",
  // not the longer digits it has once widened to double. The last case covers both notations,
  // plain for 3.8146973e-05 and an exponent for 4.7683716e-6.
  for (const Case& c : {Case{28.5F, 20, 10, 7, "p#velocity=28.5&aim=20&tilt=10&lay-down=7"},
                        Case{0, 0.1F, 45, 50, "p#velocity=0&aim=0.1&tilt=45&lay-down=50"},
                        Case{33.389652F, 3.8146973e-05F, 4.7683716e-6F, 49.999996F,
                             "p#velocity=33.389652&aim=0.000038146973&tilt=4.7683716e-6&lay-down=49.999996"}}) {
    FlightParameters parameters;
    parameters.velocity = c.velocity;
    parameters.aim = c.aim;
    parameters.tilt = c.tilt;
    parameters.layDown = c.layDown;
    EXPECT_EQ(throwLink("p", parameters), c.link);
  }
  // A base the link cannot follow is refused in one line; a comma or a quote
  // in it is quoted as CSV and as JSON.
  for (const char* base : {"page.html#top", "my page.html", "page\x01.html", ""}) {
    SCOPED_TRACE(base);
    const ToolRun run = explore({"--best", "1", "--link", base});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, ::testing::StartsWith("boomerang-explore: --link: "));
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // A plain sweep cannot carry links; the option is accepted only along with a ranking.
  const ToolRun refused = explore({"--link", "page.html", "--aim", "0:5"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, ::testing::HasSubstr("--link needs --best N"));
  // The link is the last column, and its comma and quotes force CSV quoting with each inner quote
  // doubled. rowsOf would split this field at the comma, so the raw output is compared.
  EXPECT_THAT(explore({"--best", "1", "--link", "a,\"b\""}).out,
              ::testing::EndsWith(",\"a,\"\"b\"\"#velocity=32&aim=15&tilt=10&lay-down=7\"\n"));
  // The base is a\"b as the tool receives it. JSON escapes the backslash and the quote separately,
  // giving a\\\"b in the output.
  EXPECT_THAT(explore({"--best", "1", "--json", "--link", "a\\\"b"}).out,
              ::testing::HasSubstr("\"link\":\"a\\\\\\\"b#velocity=32"));
}

}  // namespace
}  // namespace boomerang
