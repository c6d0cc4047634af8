// The trace tool, run as a program: summaries of known throws, the CSV rows
// against the flight model, and the refusal of bad options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "flight/FlightStep.h"
#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::jsonField;
using testing::ToolRun;

// The tool runs with its standard output and standard error caught in separate files, so a test
// can demand rows on one and silence on the other.
ToolRun runTrace(const std::vector<std::string>& arguments) {
  return testing::runTool(BOOMERANG_TRACE, arguments);
}

// For fields known to hold a number: std::stod throws on "null" and on the "<missing>" that
// jsonField gives for an absent field. Fields that may be null are compared as text instead.
double number(const std::string& json, const std::string& name) { return std::stod(jsonField(json, name)); }

// std::getline gives no empty part after a final separator, so text that ends in a newline splits
// into exactly its lines and the size of the result can be used as a row count. Empty text gives
// no parts.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

struct Point {
  double x, y, z;
};

// The positions of the trace tool's rows for `arguments`.
std::vector<Point> tracedPath(const std::vector<std::string>& arguments) {
  // Index i of the path is step i, at i / 10 seconds, with the launch state at index 0. The tests
  // below rely on this to turn indexes into times.
  std::vector<Point> path;
  const std::vector<std::string> lines = split(runTrace(arguments).out, '\n');
  // Row 0 is the header, which std::stod would throw on; cell 0 of every later row is the step
  // number, so the position starts at cell 1.
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::vector<std::string> cells = split(lines[row], ',');
    path.push_back({std::stod(cells[1]), std::stod(cells[2]), std::stod(cells[3])});
  }
  return path;
}

// The straight distance in space, height included. The landing distance is another measure, taken
// on the ground only.
double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The point a fraction t of the way from a to b: t = 0 gives a, t = 1 gives b.
Point along(const Point& a, const Point& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

TEST(TraceToolTest, SummaryReproducesKnownThrows) {
  struct Case {
    std::vector<std::string> arguments;
    int steps, flips;
    double maxHeight, maxHeightTime;
  };
  // The expected values are fixed numbers for known throws. Four-view must not change the default
  // flight, options are accepted both as "--aim 45" and as "--aim=45", and the throw with no aim
  // and no tilt never rises above its launch height of 2, so its highest point is at time 0.
  const std::vector<Case> cases = {
      {{}, 74, 0, 7.7676, 1.2},
      {{"--four-view"}, 74, 0, 7.7676, 1.2},
      {{"--aim", "0", "--tilt", "0"}, 10, 0, 2, 0},
      {{"--lay-down", "50"}, 62, 1, 28.82, 2.9},
      {{"--aim=45", "--tilt=45", "--lay-down=50"}, 70, 3, 34.91, 3.0},
      {{"--velocity", "35", "--lay-down", "10"}, 241, 0, 10.29, 1.6},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--summary");
    const ToolRun run = runTrace(arguments);
    SCOPED_TRACE(::testing::PrintToString(arguments));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string& json = run.out;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '\n');
    EXPECT_EQ(jsonField(json, "outcome"), "\"landed\"");
    EXPECT_EQ(jsonField(json, "fault"), "null");
    EXPECT_EQ(number(json, "steps"), c.steps);
    EXPECT_EQ(number(json, "flips"), c.flips);
    EXPECT_NEAR(number(json, "maxHeight"), c.maxHeight, 5e-3);
    EXPECT_NEAR(number(json, "maxHeightTime"), c.maxHeightTime, 1e-9);
    // Ten steps make a second: 74 steps are 7.4 s.
    EXPECT_NEAR(number(json, "flightTime"), c.steps / 10.0, 1e-9);

    // The touch-down is where the segment between the last two rows meets
    // the ground, and its distance is measured on the ground from below the
    // launch point.
    const std::vector<Point> path = tracedPath(c.arguments);
    // One row for the launch and one for each step, so 74 steps give 75 points. This has to hold
    // before the last two rows are taken by index.
    ASSERT_EQ(path.size(), static_cast<std::size_t>(c.steps) + 1);
    const Point& above = path[path.size() - 2];
    const Point& below = path.back();
    // The fraction of the last step flown before the ground is reached. With heights 0.3 and -0.1
    // it is 0.3 / 0.4 = 0.75; in a flight of 74 steps the landing time is then (73 + 0.75) / 10 =
    // 7.375 s.
    const double t = above.z / (above.z - below.z);
    const Point touchDown = along(above, below, t);
    EXPECT_NEAR(number(json, "landingX"), touchDown.x, 1e-6);
    EXPECT_NEAR(number(json, "landingY"), touchDown.y, 1e-6);
    EXPECT_NEAR(number(json, "landingTime"), (c.steps - 1 + t) / 10, 1e-6);
    EXPECT_NEAR(number(json, "landingDistance"), std::hypot(touchDown.x - path[0].x, touchDown.y - path[0].y), 1e-6);
  }
}

TEST(TraceToolTest, ClosestReturnIsMeasuredOnThePathAsDrawn) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--velocity", "31"}, {"--lay-down", "50"}, {"--aim=45", "--tilt=45"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    // Two runs are needed for each throw, because with --summary the tool prints the JSON object
    // in place of the rows.
    std::vector<std::string> withSummary = arguments;
    withSummary.push_back("--summary");
    const std::string json = runTrace(withSummary).out;
    // Walk the drawn path finely from its farthest row, the last segment cut
    // at the ground, and keep the nearest sample to the launch point.
    const std::vector<Point> path = tracedPath(arguments);
    const Point& launch = path[0];
    std::size_t farthest = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Only rows are candidates for the farthest point, not places between them, and of equally
      // far rows the first is kept.
      if (distance(path[i], launch) > distance(path[farthest], launch)) farthest = i;
    }
    const std::size_t last = path.size() - 1;
    // The same ground fraction as in the test above, here used to end the walk: the part of the
    // last segment below the ground must not count as a return.
    const double cut = path[last - 1].z / (path[last - 1].z - path[last].z);
    // nearestState: the nearest state in the air after the farthest one.
    double nearest = INFINITY, nearestTime = 0, nearestState = INFINITY;
    for (std::size_t i = farthest; i < last; ++i) {
      const double reach = i + 1 == last ? cut : 1.0;
      // Both ends of each segment are sampled, so the states themselves are among the candidates.
      for (int k = 0; k <= 10000; ++k) {
        const double t = reach * k / 10000;
        const double d = distance(along(path[i], path[i + 1], t), launch);
        // Distance and time are updated together so that they belong to one sample. Segment 66 at
        // t = 0.1 gives (66 + 0.1) / 10 = 6.61 s.
        if (d < nearest) nearest = d, nearestTime = (static_cast<double>(i) + t) / 10;
      }
      // The last row is left out, as it lies at or below the ground and not in the air.
      if (i + 1 < last) nearestState = std::min(nearestState, distance(path[i + 1], launch));
    }
    // If the farthest row were the last one, the walk would have no segment and nearest would
    // still be infinite.
    ASSERT_LT(farthest, last);
    // The tolerances allow for the sampling. The time gets the wider one because the distance
    // hardly changes around its minimum, which leaves the moment less sharply fixed than the
    // distance.
    EXPECT_NEAR(number(json, "returnDistance"), nearest, 1e-4);
    EXPECT_NEAR(number(json, "returnTime"), nearestTime, 2e-3);
    // The path runs through its states, so its closest point can be no farther away than the
    // nearest of them; this needs no tolerance.
    EXPECT_LE(number(json, "returnDistance"), nearestState);
  }
  // The default throw comes back to within a little over a metre of the
  // launch point, eight steps before it lands.
  const std::string json = runTrace({"--summary"}).out;
  EXPECT_NEAR(number(json, "returnDistance"), 1.19, 0.01);
  EXPECT_NEAR(number(json, "returnTime"), 6.61, 0.01);
  // A throw that ends at its farthest point has no return.
  const std::string straight = runTrace({"--summary", "--aim", "0", "--tilt", "0"}).out;
  EXPECT_EQ(jsonField(straight, "returnDistance"), "null");
  EXPECT_EQ(jsonField(straight, "returnTime"), "null");
}

TEST(TraceToolTest, FailedThrowsSayWhatIsKnown) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "0"}, {"--velocity", "0.3", "--aim", "0", "--tilt", "45"}}) {
    std::vector<std::string> summary = arguments;
    summary.push_back("--summary");
    const ToolRun run = runTrace(summary);
    // A throw that fails in flight is a result, not an error of the tool: the status stays 0 and
    // the outcome and fault fields tell of it.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jsonField(run.out, "outcome"), "\"failed\"");
    EXPECT_EQ(jsonField(run.out, "fault"), "\"Division by zero\"");
    // The fault comes in step 1, which is then not counted, so only the launch state is known and
    // the greatest height is that of the launch, 2.
    EXPECT_EQ(number(run.out, "steps"), 0);
    EXPECT_EQ(number(run.out, "maxHeight"), 2);
    for (const char* unknown : {"landingX", "landingY", "landingTime", "landingDistance", "returnDistance", "returnTime"}) {
      EXPECT_EQ(jsonField(run.out, unknown), "null") << unknown;
    }

    const ToolRun rows = runTrace(arguments);
    EXPECT_EQ(rows.status, 0);
    // Without --summary the fault is told on standard error, which keeps the CSV on standard
    // output free of anything but rows.
    EXPECT_EQ(split(rows.out, '\n').size(), 2U);  // the header and the launch state
    EXPECT_THAT(rows.err, ::testing::HasSubstr("step 1: Division by zero"));
  }
}

TEST(TraceToolTest, SummaryIsTheExplorersJsonLine) {
  for (const std::vector<std::string>& launch :
       {std::vector<std::string>{"--velocity", "0"}, {"--velocity", "32"}, {"--velocity", "35", "--lay-down", "10"},
        {"--velocity", "12.3", "--aim", "45", "--tilt", "45", "--lay-down", "50"}}) {
    SCOPED_TRACE(::testing::PrintToString(launch));
    std::vector<std::string> summary = launch;
    summary.push_back("--summary");
    std::vector<std::string> json = launch;
    json.push_back("--json");
    const ToolRun explored = testing::runTool(BOOMERANG_EXPLORE, json);
    ASSERT_EQ(explored.status, 0) << explored.err;
    // The whole text is compared, so field order, number format and the final newline must agree.
    // The launches leave some options out, which also holds both tools to the same defaults.
    EXPECT_EQ(runTrace(summary).out, explored.out);
  }
}

// The JSON object without the fields named, which must be there.
std::string without(std::string json, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // An absent field makes jsonField return "<missing>"; the search below then finds nothing, the
    // expectation fails and the object is left as it was.
    const std::string value = jsonField(json, name);
    const std::string field = "\"" + name + "\":" + value;
    const std::size_t at = json.find(field);
    EXPECT_NE(at, std::string::npos) << name << " in " << json;
    if (at == std::string::npos) continue;
    // One comma has to go with the field: the one after it, or for the last field the one before
    // it. From {"a":1,"b":2}, taking out b erases six characters from the comma on and leaves
    // {"a":1}; taking out a leaves {"b":2}.
    const bool last = json[at + field.size()] == '}';
    json.erase(last ? at - 1 : at, field.size() + 1);
  }
  return json;
}

TEST(TraceToolTest, TheProgramsReadoutIsTheSummaryOfTheSameThrow) {
  // Each flight typed in at the menu and plotted, then the trace of it.
  struct Case {
    std::string keys;
    std::vector<std::string> trace;
    std::string verdict;
  };
  // A menu entry is the number of the value followed by the value itself: "20<Enter>" sets value
  // 2, the aim, to 0, and is not a twenty. Key 6 then draws the perspective plot and key 7 the
  // four views.
  const std::vector<Case> cases = {
      {"xx6x", {}, "Came back to 1.2 m at 6.6 s"},
      {"xx7x", {"--four-view"}, "Came back to 1.2 m at 6.6 s"},
      {"xx20<Enter>30<Enter>6x", {"--aim", "0", "--tilt", "0"}, "Landed 25.1 m away"},
      {"xx20<Enter>30<Enter>7x", {"--aim", "0", "--tilt", "0", "--four-view"}, "Landed 25.1 m away"},
      {"xx10<Enter>6x", {"--velocity", "0"}, "Stopped at 0.0 s by a division by zero"},
      {"xx10<Enter>7x", {"--velocity", "0", "--four-view"}, "Stopped at 0.0 s by a division by zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const ToolRun program =
        testing::runTool(BOOMERANG_PROGRAM, {"--frontend=headless", "--keys", c.keys, "--report", "-"});
    ASSERT_EQ(program.status, 0) << program.err;
    ASSERT_EQ(std::count(program.out.begin(), program.out.end(), '\n'), 1) << program.out;
    EXPECT_EQ(jsonField(program.out, "verdict"), "\"" + c.verdict + "\"");
    std::vector<std::string> summary = c.trace;
    summary.push_back("--summary");
    // The program's line has three fields that the summary lacks. Once they are taken out, the
    // rest must match the trace tool's output character for character.
    EXPECT_EQ(without(program.out, {"plotMode", "verdict", "lines"}), runTrace(summary).out);
  }
  // Abandoned after 5 steps: the summary of the trace's first six rows.
  const ToolRun abandoned =
      testing::runTool(BOOMERANG_PROGRAM, {"--frontend=headless", "--keys", "xx6<poll 10>x", "--report", "-"});
  ASSERT_EQ(abandoned.status, 0) << abandoned.err;
  EXPECT_EQ(jsonField(abandoned.out, "outcome"), "\"abandoned\"");
  EXPECT_EQ(jsonField(abandoned.out, "steps"), "5");
  EXPECT_EQ(jsonField(abandoned.out, "landingX"), "null");
  const std::vector<Point> path = tracedPath({});
  double highest = 0;
  // Rows 0 to 5 are the launch and the five steps flown before the key, so nothing later in the
  // full flight may count towards the height.
  for (std::size_t i = 0; i <= 5; ++i) highest = std::max(highest, path[i].z);
  EXPECT_NEAR(number(abandoned.out, "maxHeight"), highest, 1e-7);
  EXPECT_EQ(jsonField(abandoned.out, "verdict"), "\"Abandoned at 0.5 s\"");
}

TEST(TraceToolTest, RowsAreTheFlightModelsStatesToTheLastBit) {
  struct Case {
    std::vector<std::string> arguments;
    FlightParameters parameters;
    PlotMode plotMode;
  };
  FlightParameters steep;
  steep.aim = 45;
  steep.tilt = 45;
  steep.layDown = 50;
  // The second case spells out values on the command line but expects plain FlightParameters,
  // which pins the defaults of the model to those numbers.
  const std::vector<Case> cases = {
      {{}, FlightParameters{}, PlotMode::Perspective},
      {{"--velocity", "32", "--aim", "15", "--tilt", "10", "--lay-down", "7", "--view-angle", "30"},
       FlightParameters{},
       PlotMode::Perspective},
      {{"--aim", "45", "--tilt", "45", "--lay-down", "50", "--four-view"}, steep, PlotMode::FourView},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = runTrace(c.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = split(run.out, '\n');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "step,x,y,z,speed,aimAngle,tiltAngle,spinPhase,headingPhi,headingPsi,phiOffset,psiOffset,"
              "orientation,discInclination");

    FlightState state = makeLaunchState(c.parameters, c.plotMode);
    for (std::size_t row = 1; row < lines.size(); ++row) {
      // Row 1 is the launch state itself, so the model steps only before the later rows; a step
      // before the first would shift every comparison by one.
      if (row > 1) stepFlight(state);
      const std::vector<std::string> cells = split(lines[row], ',');
      ASSERT_EQ(cells.size(), 14U) << lines[row];
      EXPECT_EQ(cells[0], std::to_string(row - 1));
      // The order must follow the header's columns from x on; cell 0, the step number, is checked
      // apart, hence the i + 1 below.
      const Single expected[] = {state.x,          state.y,          state.z,          state.speed,
                                 state.aimAngle,   state.tiltAngle,  state.spinPhase,  state.headingPhi,
                                 state.headingPsi, state.phiOffset,  state.psiOffset,  state.orientation,
                                 state.discInclination};
      for (std::size_t i = 0; i < 13; ++i) {
        // The printed decimal, rounded back to a Single, must be equal without tolerance, so the
        // tool has to print enough digits to restore each value.
        EXPECT_EQ(Single::fromDouble(std::stod(cells[i + 1])), expected[i]) << "row " << row << " column " << i + 1;
      }
    }
    EXPECT_FALSE(state.z > Single(0));  // the last row is the landing
  }
  EXPECT_EQ(split(runTrace({}).out, '\n').size(), 76U);  // header and steps 0 to 74
}

TEST(TraceToolTest, RangeEndsAreAccepted) {
  // The last case has a sign and an exponent, and an aim just above its limit. Singles near 45 are
  // about 0.0000038 apart, so 45.000001 becomes 45 and is in range, while the 45.0001 of the next
  // test stays above 45 and is refused.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "50", "--aim", "45", "--tilt", "0", "--lay-down", "0",
                                 "--view-angle", "90"},
        {"--velocity", "1", "--aim", "0", "--tilt", "45", "--lay-down", "50", "--view-angle", "0"},
        {"--velocity", "+2.5E1", "--aim", "45.000001"}}) {  // rounds to 45
    const ToolRun run = runTrace(arguments);
    EXPECT_EQ(run.status, 0) << ::testing::PrintToString(arguments) << run.err;
    EXPECT_FALSE(run.out.empty());
  }
}

TEST(TraceToolTest, BadOptionsAreRefusedWithOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
  };
  // Some cases fix how values are taken: an option name after "--tilt" is not its value, "--aim="
  // does not take the next argument, and 1e400, too large for a double, is reported as out of
  // range and not as no number. The last one wants an escape character shown as the text \x1b, so
  // that the message cannot steer the terminal.
  const std::vector<Case> cases = {
      {{"--velocity", "50.01"}, {"--velocity", "0 to 50"}},
      {{"--velocity", "-1"}, {"--velocity", "0 to 50"}},
      {{"--aim", "45.0001"}, {"--aim", "0 to 45"}},
      {{"--tilt", "90"}, {"--tilt", "0 to 45"}},
      {{"--lay-down", "51"}, {"--lay-down", "0 to 50"}},
      {{"--view-angle", "1e3"}, {"--view-angle", "0 to 90"}},
      {{"--view-angle", "1e400"}, {"--view-angle", "0 to 90"}},
      {{"--aim", "abc"}, {"--aim", "0 to 45", "not a number"}},
      {{"--aim", ""}, {"--aim", "missing value"}},
      {{"--aim", "12x"}, {"--aim", "not a number"}},
      {{"--aim", "1.2.3"}, {"--aim", "not a number"}},
      {{"--aim", "0x10"}, {"--aim", "not a number"}},
      {{"--aim", "nan"}, {"--aim", "not a number"}},
      {{"--aim", "inf"}, {"--aim", "not a number"}},
      {{"--aim", "1e"}, {"--aim", "not a number"}},
      {{"--aim=", "3"}, {"--aim", "missing value"}},
      {{"--tilt"}, {"--tilt", "missing value", "0 to 45"}},
      {{"--tilt", "--aim", "3"}, {"--tilt", "missing value"}},
      {{"--summary", "--lay-down"}, {"--lay-down", "missing value"}},
      {{"--speed", "3"}, {"unknown option --speed"}},
      {{"32"}, {"unknown option 32"}},
      {{"--velocity", "30", "--summary", "-x"}, {"unknown option -x"}},
      {{"--velocity", "30", "--velocity=31"}, {"--velocity is given twice"}},
      {{"--\x1b[2J"}, {"unknown option --\\x1b[2J"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = runTrace(c.arguments);
    // Status 2 is for bad usage and differs from the status 1 of a failed write.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // This must come first: on empty text both find and size() - 1 give the largest std::size_t,
    // and the one-line check would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    for (const std::string& mention : c.mentions) EXPECT_THAT(run.err, ::testing::HasSubstr(mention));
    EXPECT_THAT(run.err, ::testing::EndsWith("; try 'boomerang-trace --help'\n"));
  }
}

TEST(TraceToolTest, HelpExplainsEveryOptionAndVersionNamesTheTool) {
  const ToolRun run = runTrace({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* mention : {"--velocity", "--aim", "--tilt", "--lay-down", "--view-angle", "--four-view",
                              "--summary", "--version", "From 0 to 50", "From 0 to 45", "From 0 to 90",
                              "default 32"}) {
    EXPECT_THAT(run.out, ::testing::HasSubstr(mention));
  }
  std::istringstream lines(run.out);
  // Help lines must fit a terminal of 80 columns.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
  const ToolRun version = runTrace({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  // The pattern has to match the whole output, newline included, but leaves the numbers open so
  // that a new version does not break the test.
  EXPECT_THAT(version.out, ::testing::MatchesRegex("boomerang-trace [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

}  // namespace
}  // namespace boomerang
