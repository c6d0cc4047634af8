// The headless --view3d as a user runs it: the SVG's paths read back and
// mapped onto the traced flight by one similarity, the replay's mark where
// the flight is at that time, two throws of a session side by side, PNG
// pictures, and the options' errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/PngFile.h"
#include "support/ChildProcess.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;
using Point = std::complex<double>;

// Runs the built program as a child process with --view3d and judges it by what it leaves behind:
// the exit status, the error text and the picture file. For the SVG tests of the path, the points
// are read back out of the text and fitted to the golden flight trace, so that the checks do not
// depend on the view's scale or offset. Each test has a directory of its own, made in SetUp and
// removed in TearDown, which also holds the child's captured output.
class ViewThreeDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time apart. A directory
    // left under the same name is emptied first, so the checks that no file was written cannot
    // meet an old one.
    dir_ = fs::temp_directory_path() / ("boomerang-view3d-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  testing::ChildRun run(const std::vector<std::string>& arguments) {
    testing::ChildSetup setup;
    setup.stdoutPath = (dir_ / "out").string();
    setup.stderrPath = (dir_ / "err").string();
    // HOME is the test's directory, so whatever the program looks up through HOME does not come
    // from the user's own.
    setup.set = {{"HOME", dir_.string()}};
    return testing::runChild(BOOMERANG_EXECUTABLE, arguments, setup);
  }

  std::string file(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

// Every `attribute` of the elements that start with `opening`, in order.
std::vector<std::string> attributes(const std::string& svg, const std::string& opening, const std::string& attribute) {
  std::vector<std::string> found;
  // The search goes on one character after each match, so an opening of just "<" visits every tag
  // in turn.
  for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const std::size_t end = svg.find('>', at);
    // The leading space makes the whole attribute name match, not the tail of a longer one. A hit
    // beyond this tag's '>' belongs to a later element, so the tag is skipped.
    const std::size_t a = svg.find(" " + attribute + "=\"", at);
    if (a == std::string::npos || a > end) continue;
    // The 3 counts the space, the equals sign and the opening quote: for "points" the value starts
    // 6 + 3 = 9 characters after the space.
    const std::size_t start = a + attribute.size() + 3;
    found.push_back(svg.substr(start, svg.find('"', start) - start));
  }
  return found;
}

// "1.00,2.00 3.00,4.00" with y down, as points with y up.
std::vector<Point> points(const std::string& text) {
  std::vector<Point> list;
  std::istringstream in(text);
  double x, y;
  // Takes the comma between the two numbers; the blank between pairs is skipped by >>. Negating y
  // matters because a Similarity cannot mirror: with y left down, no fit would match the world's
  // axes.
  char comma;
  while (in >> x >> comma >> y) list.emplace_back(x, -y);
  return list;
}

// The traced default throw's positions (the flight goldens): every state,
// the last one below the ground.
std::vector<std::array<double, 3>> tracedPositions() {
  std::ifstream in(std::string(BOOMERANG_FLIGHT_GOLDEN_DIR) + "/default.csv");
  std::string line;
  // The first line is passed over, so index i in the result is the i-th data row, which the tests
  // use as step i.
  std::getline(in, line);
  std::vector<std::array<double, 3>> positions;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string step, x, y, z;
    std::getline(fields, step, ',');
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    std::getline(fields, z, ',');
    positions.push_back({std::stod(x), std::stod(y), std::stod(z)});
  }
  return positions;
}

// The similarity s = a w + b that fits best, by least squares.
struct Similarity {
  // The length of a is the scale and its angle the rotation. One complex factor can neither mirror
  // nor stretch one axis alone, so a picture distorted in that way shows up as distance left after
  // the fit.
  Point a, b;
  Point operator()(Point w) const { return a * w + b; }
};

// Both lists need the same length, and the world points must not all coincide, or den is 0. With
// world 0, 1 and screen 10, 30 the means are 0.5 and 20, num is 10, den 0.5, so a = 20 and b = 20
// - 20 * 0.5 = 10.
Similarity fit(const std::vector<Point>& world, const std::vector<Point>& screen) {
  Point wMean, sMean;
  for (std::size_t i = 0; i < world.size(); ++i) wMean += world[i], sMean += screen[i];
  wMean /= static_cast<double>(world.size());
  sMean /= static_cast<double>(world.size());
  Point num;
  double den = 0;
  for (std::size_t i = 0; i < world.size(); ++i) {
    num += (screen[i] - sMean) * std::conj(world[i] - wMean);
    den += std::norm(world[i] - wMean);
  }
  const Point a = num / den;
  return {a, sMean - a * wMean};
}

TEST_F(ViewThreeDTest, ThePathIsTheTracedFlightSeenFromAboveAndFromTheFront) {
  const auto traced = tracedPositions();
  ASSERT_EQ(traced.size(), 75U);
  // The drawn path ends where the last segment reaches the ground.
  const auto& above = traced[73];
  const auto& below = traced[74];
  // The share of the last step flown before height 0. From 0.3 above to 0.1 below it is 0.3 / 0.4
  // = 0.75.
  const double cut = above[2] / (above[2] - below[2]);
  struct Case {
    const char* camera;
    int second;  // the world's axis that is up on the view: 1 y, 2 z
  };
  // Elevation 90 looks straight down, so y is up on the picture; elevation 0 looks level, so
  // height is. In both, the third axis drops out and a flat fit is enough.
  for (const Case& c : {Case{"0,90", 1}, Case{"0,0", 2}}) {
    const std::string svg = file(std::string("view-") + c.camera + ".svg");
    const auto result = run({"--frontend=headless", "--keys", "xx6", "--view3d", svg, "--view3d-camera", c.camera,
                             "--view3d-time", "3.0"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = testing::readWholeFile(svg);
    const auto paths = attributes(text, "<polyline class=\"path\"", "points");
    ASSERT_EQ(paths.size(), 1U) << c.camera;
    const std::vector<Point> screen = points(paths[0]);
    // States 0 to 73 and the ground point make 75. The count equals the trace's, but the last
    // point is the cut one, not state 74.
    ASSERT_EQ(screen.size(), 75U) << c.camera;
    std::vector<Point> world;
    for (std::size_t i = 0; i < 74; ++i) world.emplace_back(traced[i][0], traced[i][c.second]);
    world.emplace_back(above[0] + (below[0] - above[0]) * cut,
                       c.second == 1 ? above[1] + (below[1] - above[1]) * cut : 0.0);
    const Similarity map = fit(world, screen);
    double worst = 0;
    // The largest distance counts, not the mean, so a single misplaced point fails the test.
    for (std::size_t i = 0; i < world.size(); ++i) worst = std::max(worst, std::abs(map(world[i]) - screen[i]));
    EXPECT_LT(worst, 0.5) << c.camera << ": pixels from the traced states";
    EXPECT_GT(std::abs(map.a), 20) << c.camera << ": pixels a metre, the flight filling the view";
    // The replay's mark at 3.0 s: the state of step 30.
    const auto now = attributes(text, "<polygon class=\"now\"", "points");
    ASSERT_FALSE(now.empty());
    // The mean of the polygon's corners stands for the mark's position.
    Point centre;
    const auto ring = points(now[0]);
    for (const Point& p : ring) centre += p;
    centre /= static_cast<double>(ring.size());
    EXPECT_LT(std::abs(map({traced[30][0], traced[30][c.second]}) - centre), 0.5) << c.camera;
  }
}

TEST_F(ViewThreeDTest, TheNowMarkIsInterpolatedBetweenStates) {
  const auto traced = tracedPositions();
  const std::string svg = file("top.svg");
  const auto result =
      run({"--keys", "xx6", "--view3d", svg, "--view3d-camera", "0,90", "--view3d-time", "3.03", "--view3d-size", "800x600"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = testing::readWholeFile(svg);
  const std::vector<Point> screen = points(attributes(text, "<polyline class=\"path\"", "points").at(0));
  std::vector<Point> world;
  for (std::size_t i = 0; i < 74; ++i) world.emplace_back(traced[i][0], traced[i][1]);
  // Guards the iterator range below, which takes 74 points. The ground point is left out of this
  // fit, so no cut has to be worked out.
  ASSERT_GT(screen.size(), 74U);
  const Similarity map = fit(world, std::vector<Point>(screen.begin(), screen.begin() + 74));
  const auto ring = points(attributes(text, "<polygon class=\"now\"", "points").at(0));
  Point centre;
  for (const Point& p : ring) centre += p;
  centre /= static_cast<double>(ring.size());
  // States are 0.1 s apart, so 3.03 s is step 30.3: 0.7 of state 30 and 0.3 of state 31.
  const Point expected = Point(traced[30][0], traced[30][1]) * 0.7 + Point(traced[31][0], traced[31][1]) * 0.3;
  EXPECT_LT(std::abs(map(expected) - centre), 0.5);
  // The caption gives the time to one decimal, so 3.03 reads 3.0; the steps named in the next
  // check tell it from an exact 3.0.
  EXPECT_NE(text.find("3.0 s: height "), std::string::npos);
  EXPECT_NE(text.find("(between steps 30 and 31)"), std::string::npos);
  EXPECT_NE(text.find("width=\"800\" height=\"600\""), std::string::npos);
}

TEST_F(ViewThreeDTest, TwoThrowsOfASessionSideBySide) {
  const std::string svg = file("two.svg");
  const auto result = run({"--keys", "xx6x115.5<Enter>6x", "--view3d", svg});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = testing::readWholeFile(svg);
  EXPECT_EQ(attributes(text, "<polyline class=\"path\"", "points").size(), 2U);
  std::string legend;
  for (std::size_t at = text.find("<text class=\"legend\""); at != std::string::npos;
       at = text.find("<text class=\"legend\"", at + 1)) {
    // Takes the text between the tag's '>' and "</text>". The line break keeps a match from
    // running across two entries.
    legend += text.substr(text.find('>', at) + 1, text.find("</text>", at) - text.find('>', at) - 1) + "\n";
  }
  EXPECT_NE(legend.find("32 m/s, aim 15"), std::string::npos) << legend;
  EXPECT_NE(legend.find("15.5 m/s, aim 15"), std::string::npos) << legend;
  // Each element says its kind (the current throw, at 15.5 m/s, has no return).
  std::set<std::string> classes;
  // Closing tags are visited too, but they have no class before their '>' and add nothing.
  for (const std::string& c : attributes(text, "<", "class")) classes.insert(c);
  // The sets must be equal, so a new kind of element in the drawing has to be added here. No
  // --view3d-time is given, and "now" is not among the kinds.
  EXPECT_EQ(classes, (std::set<std::string>{"background", "path", "shadow", "grid", "launch", "touch-down", "highest",
                                            "legend"}));
}

TEST_F(ViewThreeDTest, PngPicturesAntiAliasedAtTheirSize) {
#ifndef BOOMERANG_HAVE_STUDY_PAINTER
  GTEST_SKIP() << "this build paints no PNG";
#else
  struct Case {
    std::vector<std::string> size;
    int width, height;
  };
  // Without --view3d-size the picture is 1600 by 1200.
  for (const Case& c : {Case{{}, 1600, 1200}, Case{{"--view3d-size", "640x360"}, 640, 360}}) {
    // The capital ending checks that .PNG is taken as .png is.
    const std::string png = file("view.PNG");
    std::vector<std::string> arguments = {"--keys", "xx6", "--view3d", png};
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    const auto result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    RgbImage image;
    std::string error;
    ASSERT_TRUE(readPng(png, image, error)) << error;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    std::set<int> colours;
    // Packs the three channels into one number, so that the set counts distinct colours. Blended
    // edges bring many shades, while flat drawing would leave only the few colours of its
    // elements.
    for (const Rgb& p : image.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
    EXPECT_GT(colours.size(), 64U);
  }
#endif
}

TEST_F(ViewThreeDTest, OptionsRefusedWithWhatWasExpected) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string svg = file("v.svg");
  // Each message is only a fragment to be found in the error text; where it is just the option's
  // name, the rest of the wording is left open.
  const std::vector<Case> cases = {
      {{"--view3d", file("v.jpg")}, "expected a file name ending in .png or .svg"},
      {{"--view3d", svg, "--view3d-camera", "0"}, "--view3d-camera: \"0\" is not accepted"},
      {{"--view3d", svg, "--view3d-camera", "0,91"}, "the elevation from -90 to 90"},
      {{"--view3d", svg, "--view3d-camera", "0,30,0"}, "metres above 0"},
      {{"--view3d", svg, "--view3d-camera", "0,30,5,1"}, "--view3d-camera"},
      {{"--view3d", svg, "--view3d-camera", "north,30"}, "--view3d-camera"},
      {{"--view3d", svg, "--view3d-time", "-1"}, "expected a time in seconds, 0 or more"},
      {{"--view3d", svg, "--view3d-time", "nan"}, "--view3d-time"},
      {{"--view3d", svg, "--view3d-size", "10x10"}, "each from 16 to 8192"},
      {{"--view3d", svg, "--view3d-size", "800"}, "expected WIDTHxHEIGHT"},
      {{"--keys", "xx6", "--view3d-time", "1"}, "--view3d-time goes with --view3d"},
      {{"--frontend=terminal", "--view3d", svg}, "are for --frontend=headless"},
      {{"--keys", "xx6", "--view3d", svg, "--dump", svg}, "name the same file"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    // Status 2 stands for refused options, apart from the 1 of a session that ran but had nothing
    // to draw.
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Checked once after all the cases, so none of them may have created the file, not even the
  // last, where --dump names it too.
  EXPECT_FALSE(fs::exists(svg));
}

TEST_F(ViewThreeDTest, ASessionWithoutAThrowWritesNothingAndSaysSo) {
  const std::string svg = file("none.svg");
  const auto result = run({"--keys", "xx9", "--view3d", svg});
  // The options are valid here, and the failure is known only after the keys have been played.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the session flew no throw"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(svg));
}

}  // namespace
}  // namespace boomerang
