// Rows read back are the one run: for grids whose values round to the same
// single value, grids of one varying value, tiny values that become 0 and
// every metric, --best, --refine, --map and --plot give the same bytes, and
// the same refusals, from the one run, from its rows and from its shards put
// together backwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/WholeFile.h"
#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::runTool;
using testing::TemporaryFolder;
using testing::ToolRun;

struct GridCase {
  const char* name;
  std::vector<std::string> grid;
  const char* metric;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

const GridCase kGrids[] = {
    // Values that round to one single value: 11 throws of velocity 32.
    {"VelocityOfOneSingleValue", {"--velocity", "32:32.000001:0.0000001"}, "returnDistance"},
    {"OneSingleValueBesideAim", {"--velocity", "32:32.000001:0.0000001", "--aim", "10:12:0.5"}, "returnDistance"},
    // 21 values, 6 of them distinct.
    {"SixDistinctOfTwentyOne", {"--velocity", "40:40.00002:0.000001", "--aim", "10:12:0.5"}, "maxHeight"},
    {"DuplicatesAlongBoth", {"--velocity", "30:30.00001:0.000001", "--aim", "15:15.00001:0.000001"}, "flightTime"},
    {"DuplicatesBesideTilt", {"--tilt", "10:10.00001:0.0000005", "--lay-down", "0:20:4"}, "steps"},
    // Tiny values: 0 (1e-50), or the same few smallest values.
    {"TinyLayDownIsZero", {"--lay-down", "1e-50:1e-49:1e-50", "--aim", "0:45:9"}, "landingDistance"},
    {"TinyTiltBesideVelocity", {"--tilt", "0:1e-44:1e-45", "--velocity", "20:40:4"}, "returnDistance"},
    {"ZeroAimBesideTilt", {"--aim", "0:1e-45:1e-46", "--tilt", "0:40:8"}, "maxHeight"},
    // One value that varies.
    {"AimAlone", {"--aim", "0:45:5"}, "returnDistance"},
    {"VelocityAlone", {"--velocity", "0:50:5"}, "flightTime"},
    {"LayDownAlone", {"--lay-down", "0:50:2.5"}, "steps"},
    // One throw.
    {"TheDefaultThrow", {}, "returnDistance"},
    // Two that vary, with failed throws (velocity 0) and throws that never come back.
    {"VelocityAndAim", {"--velocity", "0:40:5", "--aim", "0:45:9"}, "returnDistance"},
    {"AimAndTilt", {"--aim", "10:20", "--tilt", "0:30:3"}, "landingDistance"},
    {"TiltAndLayDown", {"--tilt", "0:45:9", "--lay-down", "0:50:10"}, "maxHeight"},
    {"VelocityAndLayDown", {"--velocity", "25:35:2.5", "--lay-down", "0:30:6"}, "flightTime"},
    {"FineTenths", {"--velocity", "31:33:0.1", "--aim", "14:16:0.5"}, "steps"},
    {"TwoVaryOneByDuplicates", {"--velocity", "28:32:2", "--aim", "15:15.000001:0.0000001", "--tilt", "5:15:5"},
     "landingDistance"},
    // Three that vary: no map either way.
    {"ThreeVary", {"--velocity", "28:32:2", "--aim", "10:20:5", "--tilt", "5:15:5"}, "returnDistance"},
    {"ThreeVaryOneTiny", {"--velocity", "28:32:2", "--aim", "10:20:5", "--tilt", "1e-45:1e-44:1e-45"}, "maxHeight"},
    {"SmallestSteps", {"--velocity", "32:32.0001:0.00001", "--tilt", "10:10.001:0.0001"}, "returnDistance"},
};

class ExploreFromAgrees : public ::testing::TestWithParam<GridCase> {
 protected:
  void SetUp() override {
    const ToolRun rows = explore(GetParam().grid, {});
    ASSERT_EQ(rows.status, 0) << rows.err;
    write("rows.csv", rows.out);
    // The shards backwards, as a cat of files in another order gives them.
    std::string backwards;
    for (int k = 3; k >= 1; --k) {
      const ToolRun shard = explore(GetParam().grid, {"--shard", std::to_string(k) + "/3"});
      ASSERT_EQ(shard.status, 0) << shard.err;
      backwards += shard.out;
    }
    write("shards.csv", backwards);
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder.file(name), std::ios::binary) << text;
  }

  static ToolRun explore(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runTool(BOOMERANG_EXPLORE, arguments);
  }

  // The options run on the grid and on both inputs of its rows: the same
  // status and output, and the same picture bytes when `picture` is named
  // (the option's file, written as PICTURE in the options).
  void expectSame(const std::vector<std::string>& options, const std::string& picture = "") {
    const auto withPicture = [&](const std::string& name) {
      std::vector<std::string> named = options;
      for (std::string& o : named) {
        if (o == "PICTURE") o = folder.file(name);
      }
      return named;
    };
    const ToolRun one = explore(GetParam().grid, withPicture("one-" + picture));
    for (const std::string input : {"rows.csv", "shards.csv"}) {
      std::vector<std::string> arguments = {"--from", folder.file(input)};
      const ToolRun back = explore(arguments, withPicture(input + "-" + picture));
      const std::string what = ::testing::PrintToString(options) + " from " + input;
      EXPECT_EQ(back.status, one.status) << what << "\n" << one.err << back.err;
      EXPECT_EQ(back.out, one.out) << what;
      if (!picture.empty() && one.status == 0) {
        const std::string drawn = testing::readWholeFile(folder.file(input + "-" + picture));
        EXPECT_FALSE(drawn.empty()) << what;
        EXPECT_TRUE(drawn == testing::readWholeFile(folder.file("one-" + picture))) << what << ": the pictures differ";
      }
    }
  }

  TemporaryFolder folder;
};

TEST_P(ExploreFromAgrees, BestAndRefine) {
  const std::string metric = GetParam().metric;
  expectSame({"--best", "3", "--metric", metric});
  expectSame({"--best", "2", "--refine", "--metric", metric});
  expectSame({"--refine", "--json"});
}

#ifdef BOOMERANG_HAVE_CAIRO
TEST_P(ExploreFromAgrees, MapAndPlot) {
  const std::string metric = GetParam().metric;
  expectSame({"--map", "PICTURE", "--metric", metric}, "map.png");
  expectSame({"--map", "PICTURE", "--rows"}, "map.svg");
  expectSame({"--best", "3", "--plot", "PICTURE", "--metric", metric}, "plot.svg");
}
#endif

INSTANTIATE_TEST_SUITE_P(Grids, ExploreFromAgrees, ::testing::ValuesIn(kGrids),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boomerang
