// The trace tool, run as a program: summaries of known throws, the CSV rows
// against the flight model, and the refusal of bad options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "flight/FlightStep.h"
#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::jsonField;
using testing::ToolRun;

ToolRun runTrace(const std::vector<std::string>& arguments) {
  return testing::runTool(BOOMERANG_TRACE, arguments);
}

double number(const std::string& json, const std::string& name) { return std::stod(jsonField(json, name)); }

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

TEST(TraceToolTest, SummaryReproducesKnownThrows) {
  struct Case {
    std::vector<std::string> arguments;
    int steps;
    std::string flips;
    double landingX, landingY, maxHeight;
    int maxHeightStep;
  };
  const std::vector<Case> cases = {
      {{}, 74, "[]", 6.0636, 2.4941, 7.7676, 12},
      {{"--four-view"}, 74, "[]", 46.0636, 2.4941, 7.7676, 12},
      {{"--aim", "0", "--tilt", "0"}, 10, "[]", 18.037, 19.766, 2, 0},
      {{"--lay-down", "50"}, 62, "[17]", 24.14, -2.02, 28.82, 29},
      {{"--aim=45", "--tilt=45", "--lay-down=50"}, 70, "[1,17,64]", -1.16, 18.83, 34.91, 30},
      {{"--velocity", "35", "--lay-down", "10"}, 241, "[]", -15.09, 22.47, 10.29, 16},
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
    EXPECT_EQ(number(json, "steps"), c.steps);
    EXPECT_EQ(jsonField(json, "flips"), c.flips);
    EXPECT_NEAR(number(json, "maxHeight"), c.maxHeight, 5e-3);
    EXPECT_EQ(number(json, "maxHeightStep"), c.maxHeightStep);
    EXPECT_NEAR(number(json, "flightTime"), c.steps / 10.0, 1e-9);
    const std::string landing = jsonField(json, "landing");
    EXPECT_NEAR(number(landing, "x"), c.landingX, 5e-3);
    EXPECT_NEAR(number(landing, "y"), c.landingY, 5e-3);
    EXPECT_LE(number(landing, "z"), 0);
  }
}

TEST(TraceToolTest, ClosestReturnOfTheDefaultThrow) {
  const std::string json = runTrace({"--summary"}).out;
  const std::string closest = jsonField(json, "closestReturn");
  // The default throw comes back to within a little over a metre of the
  // launch point, eight steps before it lands.
  EXPECT_NEAR(number(closest, "distance"), 1.19, 0.01);
  EXPECT_EQ(number(closest, "step"), 66);
  // A throw that ends at its farthest point has no return.
  EXPECT_EQ(jsonField(runTrace({"--summary", "--aim", "0", "--tilt", "0"}).out, "closestReturn"), "null");
}

TEST(TraceToolTest, FailedThrowsSayWhatIsKnown) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "0"}, {"--velocity", "0.3", "--aim", "0", "--tilt", "45"}}) {
    std::vector<std::string> summary = arguments;
    summary.push_back("--summary");
    const ToolRun run = runTrace(summary);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jsonField(run.out, "outcome"), "\"failed\"");
    EXPECT_EQ(jsonField(run.out, "fault"), "\"Division by zero\"");
    EXPECT_EQ(number(run.out, "steps"), 0);
    EXPECT_EQ(number(run.out, "maxHeight"), 2);
    EXPECT_EQ(jsonField(run.out, "landing"), "null");
    EXPECT_EQ(jsonField(run.out, "closestReturn"), "null");

    const ToolRun rows = runTrace(arguments);
    EXPECT_EQ(rows.status, 0);
    EXPECT_EQ(split(rows.out, '\n').size(), 2U);  // the header and the launch state
    EXPECT_THAT(rows.err, ::testing::HasSubstr("step 1: Division by zero"));
  }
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
      if (row > 1) stepFlight(state);
      const std::vector<std::string> cells = split(lines[row], ',');
      ASSERT_EQ(cells.size(), 14U) << lines[row];
      EXPECT_EQ(cells[0], std::to_string(row - 1));
      const Single expected[] = {state.x,          state.y,          state.z,          state.speed,
                                 state.aimAngle,   state.tiltAngle,  state.spinPhase,  state.headingPhi,
                                 state.headingPsi, state.phiOffset,  state.psiOffset,  state.orientation,
                                 state.discInclination};
      for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(Single::fromDouble(std::stod(cells[i + 1])), expected[i]) << "row " << row << " column " << i + 1;
      }
    }
    EXPECT_FALSE(state.z > Single(0));  // the last row is the landing
  }
  EXPECT_EQ(split(runTrace({}).out, '\n').size(), 76U);  // header and steps 0 to 74
}

TEST(TraceToolTest, RangeEndsAreAccepted) {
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
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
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
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
  const ToolRun version = runTrace({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_THAT(version.out, ::testing::MatchesRegex("boomerang-trace [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

}  // namespace
}  // namespace boomerang
