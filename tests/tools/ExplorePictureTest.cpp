// The explorer's maps and plots: PNG files read back and their pixels looked
// at, SVG files parsed for their elements, and both opened by a reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

#ifdef BOOMERANG_HAVE_CAIRO
#include <cairo.h>
#endif

namespace boomerang {
namespace {

using testing::runTool;
using testing::TemporaryFolder;
using testing::ToolRun;

#ifdef BOOMERANG_HAVE_CAIRO

struct Rgb {
  int r, g, b;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  int count(const std::function<bool(const Rgb&)>& match) const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), match));
  }
};

// Read back with cairo's own PNG reader.
Picture readPng(const std::string& path) {
  Picture picture;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        picture.pixels.push_back({static_cast<int>(pixel >> 16 & 255), static_cast<int>(pixel >> 8 & 255),
                                  static_cast<int>(pixel & 255)});
      }
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

bool near(const Rgb& a, const Rgb& b, int by = 3) {
  return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

const Rgb kFailedRed{219, 20, 26};
const Rgb kNoValueGrey{204, 204, 204};

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Opened by a second, independent SVG reader.
bool rendersAsSvg(const std::string& path, const TemporaryFolder& folder) {
  EXPECT_EQ(access("/usr/bin/rsvg-convert", X_OK), 0) << "the SVG check needs rsvg-convert (librsvg2-bin)";
  const ToolRun run = runTool("/usr/bin/rsvg-convert", {path, "-o", folder.file("rendered.png")});
  return run.status == 0 && readPng(folder.file("rendered.png")).width > 0;
}

TEST(ExplorePictureTest, MapPngShowsFailedThrowsInTheirOwnColourWithAColourScale) {
  TemporaryFolder folder;
  const std::string withFailed = folder.file("failed.png"), withoutFailed = folder.file("fine.PNG");
  ASSERT_EQ(runTool(BOOMERANG_EXPLORE, {"--velocity", "0:50:5", "--aim", "0:45:5", "--map", withFailed}).status, 0);
  ASSERT_EQ(runTool(BOOMERANG_EXPLORE, {"--velocity", "5:50:5", "--aim", "0:45:5", "--map", withoutFailed}).status,
            0);
  const Picture failed = readPng(withFailed), fine = readPng(withoutFailed);
  ASSERT_GT(failed.width, 600);
  ASSERT_GT(failed.height, 400);
  EXPECT_EQ(fine.width, failed.width);

  // The velocity-0 column, a tenth of the map, is red; the legend's swatch
  // is the only red in a map without failed throws.
  const auto red = [](const Rgb& p) { return near(p, kFailedRed); };
  const int redInFine = fine.count(red);
  EXPECT_GT(redInFine, 100);
  EXPECT_LT(redInFine, 400);
  EXPECT_GT(failed.count(red), redInFine + 15000);
  // No-value grey for the throws too slow to come back, and the two ends of
  // the colour scale in its bar.
  EXPECT_GT(fine.count([](const Rgb& p) { return near(p, kNoValueGrey); }), 10000);
  EXPECT_GT(fine.count([](const Rgb& p) { return near(p, {0x44, 0x01, 0x54}, 6); }), 20);
  EXPECT_GT(fine.count([](const Rgb& p) { return near(p, {0xfd, 0xe7, 0x25}, 6); }), 20);
  // Axis and legend text and lines in dark ink.
  EXPECT_GT(fine.count([](const Rgb& p) { return p.r < 60 && p.g < 60 && p.b < 60; }), 1000);
}

TEST(ExplorePictureTest, MapSvgHasCellsAColourBarTextAndTheBestMark) {
  TemporaryFolder folder;
  const std::string path = folder.file("map.svg");
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--velocity", "0:50:5", "--aim", "0:45:5", "--tilt", "10",
                                                  "--map", path, "--metric", "maxHeight"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = testing::readWholeFile(path);
  EXPECT_THAT(svg, ::testing::HasSubstr("<svg"));
  EXPECT_THAT(svg, ::testing::HasSubstr("</svg>"));
  EXPECT_TRUE(rendersAsSvg(path, folder));
  EXPECT_GE(occurrences(svg, "<path"), 11 * 10);           // a path a cell, and more
  EXPECT_EQ(occurrences(svg, "<linearGradient"), 1);     // the colour bar
  EXPECT_EQ(occurrences(svg, "<stop "), 11);              // of the colour scale's stops
  EXPECT_EQ(occurrences(svg, "fill:rgb(86%,8%,10%)"), 10 + 1);  // the velocity-0 cells and the swatch
  // Cairo draws text as glyphs: one use of a glyph a letter of the title,
  // axis names, tick values and legend.
  EXPECT_GT(occurrences(svg, "<use xlink:href=\"#glyph"), 100);
  // The best mark: a white ring drawn over the map.
  EXPECT_GE(occurrences(svg, "stroke:rgb(100%,100%,100%)"), 1);
}

TEST(ExplorePictureTest, PlotsHaveOneColourPerThrowInPngAndSvg) {
  TemporaryFolder folder;
  const std::vector<std::string> throws = {"--throw", "32,15,10,7", "--throw", "35,15,10,10", "--throw",
                                           "0,15,10,7"};
  std::vector<std::string> png = {"--plot", folder.file("plot.png")};
  png.insert(png.end(), throws.begin(), throws.end());
  png.push_back("--rows");
  const ToolRun run = runTool(BOOMERANG_EXPLORE, png);
  ASSERT_EQ(run.status, 0) << run.err;
  // The plotted throws' summary rows, the failed one among them.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
  EXPECT_THAT(run.out, ::testing::HasSubstr("\n0,15,10,7,failed,Division by zero,"));
  const Picture plot = readPng(folder.file("plot.png"));
  ASSERT_GT(plot.width, 600);
  EXPECT_GT(plot.count([](const Rgb& p) { return near(p, {0x1f, 0x77, 0xb4}, 8); }), 500);  // the first throw
  EXPECT_GT(plot.count([](const Rgb& p) { return near(p, {0xff, 0x7f, 0x0e}, 8); }), 500);  // the second
  EXPECT_GT(plot.count([](const Rgb& p) { return near(p, {0xdd, 0xe0, 0xe0}, 12); }), 1000);  // the grid

  std::vector<std::string> svgArguments = {"--plot", folder.file("plot.svg")};
  svgArguments.insert(svgArguments.end(), throws.begin(), throws.end());
  ASSERT_EQ(runTool(BOOMERANG_EXPLORE, svgArguments).status, 0);
  const std::string svg = testing::readWholeFile(folder.file("plot.svg"));
  EXPECT_TRUE(rendersAsSvg(folder.file("plot.svg"), folder));
  // Each throw's path in the three views and its legend line, in its colour.
  EXPECT_EQ(occurrences(svg, "stroke:rgb(12.156863%,46.666667%,70.588235%)"), 3 + 1);
  EXPECT_EQ(occurrences(svg, "stroke:rgb(100%,49.803922%,5.490196%)"), 3 + 1);
  EXPECT_GT(occurrences(svg, "<use xlink:href=\"#glyph"), 200);
}

TEST(ExplorePictureTest, PicturesWriteOnlyTheirFileUnlessRowsAreAskedFor) {
  TemporaryFolder folder;
  const std::string rowsFile = folder.file("rows.csv");
  {
    const ToolRun flown = runTool(BOOMERANG_EXPLORE, {"--velocity", "32:34", "--aim", "0:1"});
    ASSERT_EQ(flown.status, 0);
    std::FILE* file = std::fopen(rowsFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(flown.out.c_str(), file);
    std::fclose(file);
  }
  const std::string header = "velocity,aim,tilt,layDown,";
  struct Case {
    std::vector<std::string> arguments;
    int lines;           // on standard output
    std::string starts;  // how the output starts
  };
  const std::vector<std::string> grid = {"--velocity", "32:34", "--aim", "0:1"};
  const std::vector<Case> cases = {
      {{"--map", "map.png"}, 0, ""},
      {{"--map", "map.png", "--rows"}, 7, header},
      {{"--map", "map.svg", "--json"}, 6, "{\"velocity\":32,"},
      {{"--map", "map.png", "--best", "2"}, 0, ""},
      {{"--best", "2", "--plot", "plot.svg"}, 0, ""},
      {{"--best", "2", "--plot", "plot.svg", "--rows"}, 3, header},
      {{"--best", "1", "--plot", "plot.png", "--link", "https://example.org/b.html"}, 2, header},
      {{"--from", rowsFile, "--map", "map.png"}, 0, ""},
      {{"--from", rowsFile, "--map", "map.png", "--rows"}, 7, header},
      {{"--plot", "plot.png", "--throw", "32,15,10,7"}, 0, ""},
      {{"--plot", "plot.png", "--throw", "32,15,10,7", "--rows"}, 2, header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    std::vector<std::string> arguments = c.arguments;
    std::string picture;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
      if (arguments[i] == "--map" || arguments[i] == "--plot") picture = arguments[i + 1] = folder.file(arguments[i + 1]);
    }
    if (c.arguments.front() != "--from" && c.arguments.back() != "32,15,10,7" &&
        std::find(arguments.begin(), arguments.end(), "--throw") == arguments.end()) {
      arguments.insert(arguments.begin(), grid.begin(), grid.end());
    }
    std::remove(picture.c_str());
    const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines) << run.out;
    EXPECT_THAT(run.out, ::testing::StartsWith(c.starts));
    EXPECT_GT(testing::readWholeFile(picture).size(), 1000U);
  }
}

TEST(ExplorePictureTest, TheBestThrowsCanBePlotted) {
  TemporaryFolder folder;
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--velocity", "28:36:4", "--aim", "0:30:15", "--best", "2",
                                                  "--plot", folder.file("best.svg")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = testing::readWholeFile(folder.file("best.svg"));
  EXPECT_EQ(occurrences(svg, "stroke:rgb(12.156863%,46.666667%,70.588235%)"), 4);
  EXPECT_EQ(occurrences(svg, "stroke:rgb(100%,49.803922%,5.490196%)"), 4);
}

// Dark ink in the rectangle [x0, x1) x [y0, y1).
int inkIn(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb& c = p.pixels[static_cast<std::size_t>(y * p.width + x)];
      if (c.r < 160 && c.g < 160 && c.b < 160) ++n;
    }
  }
  return n;
}

TEST(ExplorePictureTest, TheMapLabelsBothEndsOfItsColourBarAndNamesItsFixedValues) {
  TemporaryFolder folder;
  const std::string path = folder.file("map.png");
  ASSERT_EQ(runTool(BOOMERANG_EXPLORE, {"--velocity", "20:40:2", "--aim", "0:45:5", "--map", path,
                                         "--metric", "flightTime"}).status, 0);
  const Picture map = readPng(path);
  ASSERT_EQ(map.width, 960);
  ASSERT_EQ(map.height, 660);
  // The bar runs from y 50 to 400 at x 740 to 764: a figure above its top end
  // and one below its bottom end.
  EXPECT_GT(inkIn(map, 725, 32, 780, 48), 20);
  EXPECT_GT(inkIn(map, 725, 405, 780, 421), 8);
  // The fixed values on a line of their own under the title, above the map.
  EXPECT_GT(inkIn(map, 300, 33, 490, 47), 40);
}

// The row of the picture between x0 and x1 with the most of the ground's
// brown line, which is drawn smoothed over two rows.
int groundRow(const Picture& p, int x0, int x1, int y0, int y1) {
  int best = -1, most = 0;
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      const Rgb& c = p.pixels[static_cast<std::size_t>(y * p.width + x)];
      n += c.r > c.g && c.g > c.b && c.r - c.b > 40 && c.r < 170;
    }
    if (n > most) most = n, best = y;
  }
  return best;
}

TEST(ExplorePictureTest, TheHeightViewsStandOnTheGround) {
  TemporaryFolder folder;
  const std::string path = folder.file("plot.png");
  // Long, low throws: one scale for both directions leaves room to spare
  // in height, which goes above the flights.
  ASSERT_EQ(runTool(BOOMERANG_EXPLORE, {"--plot", path, "--throw", "32,15,10,7", "--throw", "45,5,10,7"}).status, 0);
  const Picture plot = readPng(path);
  ASSERT_EQ(plot.width, 1200);
  // The front view spans y 500 to 830, the side view y 50 to 410; the ground
  // lies in the lowest tenth of each.
  const int front = groundRow(plot, 100, 560, 500, 830), side = groundRow(plot, 720, 1140, 50, 410);
  EXPECT_GT(front, 830 - 33);
  EXPECT_GT(side, 410 - 36);
}

TEST(ExplorePictureTest, APictureCutShortLeavesTheOldFileAndSaysWhy) {
  TemporaryFolder folder;
  for (const char* name : {"map.png", "map.svg"}) {
    const std::string path = folder.file(name);
    { std::ofstream(path) << "old"; }
    testing::ToolSettings limited;
    limited.stdoutPath = "/dev/null";
    limited.fileSizeLimit = 200;  // either picture is larger
    const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--velocity", "30:32", "--aim", "0:2", "--map", path}, limited);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, "boomerang-explore: cannot write " + path + ": File too large\n");
    EXPECT_EQ(testing::readWholeFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file";
    std::filesystem::remove(path);
  }
}

#endif

TEST(ExplorePictureTest, AnUnwritablePictureIsRefusedBeforeTheSweepAndNoFileIsLeft) {
  TemporaryFolder folder;
  const ToolRun run =
      runTool(BOOMERANG_EXPLORE, {"--velocity", "0:50", "--aim", "0:45", "--map", folder.file("no/such/map.png")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
#ifdef BOOMERANG_HAVE_CAIRO
  EXPECT_THAT(run.err, ::testing::HasSubstr("no/such/map.png"));
#endif
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
}

TEST(ExplorePictureTest, AnExistingPictureIsReplacedWhole) {
  TemporaryFolder folder;
  const std::string path = folder.file("map.png");
  { std::ofstream(path) << "old"; }
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--velocity", "30:32", "--aim", "0:2", "--map", path});
#ifdef BOOMERANG_HAVE_CAIRO
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::readWholeFile(path).substr(1, 3), "PNG");
#else
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(testing::readWholeFile(path), "old");
#endif
  // Only the picture is left in the folder, no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace boomerang
