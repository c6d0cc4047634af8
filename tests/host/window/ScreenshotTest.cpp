// Screenshots: the 1600 x 1200 picture, numbered names that never overwrite,
// and a folder that cannot take them.
#include "host/window/Screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "console/Console.h"
#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

// The reader's message is dropped, so a missing or unreadable file shows up only as an empty
// result; callers must check it before they look at pixels.
std::optional<RgbImage> readBack(const std::string& path) {
  RgbImage image;
  std::string error;
  if (!readPng(path, image, error)) return std::nullopt;
  return image;
}

// Gives each test an empty folder of its own. The process id and the test's name are both in the
// folder's name, so tests running at the same time in separate processes don't see each other's
// numbered files.
class ScreenshotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("boomerang-shots-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind under the same name could still hold numbered pictures, which would
    // shift the file names the tests expect.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A graphics screen: blue, a white pixel at (10, 100), a magenta line along row 199.
  static RgbImage graphicsPicture() {
    Display display;
    TextScreen text(display);
    GraphicsScreen graphics(display);
    text.clearScreen();
    graphics.selectGraphicsScreen();
    // The tests count on these arguments: background 1 reads back as 0000AA, colour 2 as AA00AA,
    // and a pixel set without a colour as AAAAAA.
    graphics.setBackgroundAndPalette(1, 3);
    graphics.setPixel(10, 100);
    graphics.drawLine(0, 199, 319, 199, 2);
    return renderDisplay(display, true);
  }

  fs::path dir_;
};

TEST_F(ScreenshotFolder, SavesTheScreenAs1600x1200InItsColours) {
  // The number goes in as the first one to try and comes back as the one after the file written: 1
  // gives boomerang-001.png and leaves 2.
  int number = 1;
  std::string error;
  const std::string path = saveScreenshot(graphicsPicture(), dir_.string(), number, error);
  ASSERT_EQ(path, (dir_ / "boomerang-001.png").string()) << error;
  EXPECT_EQ(number, 2);
  const auto png = readBack(path);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 1600);
  ASSERT_EQ(png->height, 1200);
  const Rgb blue{0x00, 0x00, 0xAA}, white{0xAA, 0xAA, 0xAA}, magenta{0xAA, 0x00, 0xAA};
  // Pixel (10, 100) becomes columns 50-54 and rows 600-605, with no blend.
  for (int y = 600; y < 606; ++y) {
    for (int x = 50; x < 55; ++x) EXPECT_EQ(png->at(x, y), white) << x << ", " << y;
  }
  // One pixel beyond each side of the 5 x 6 block, so a block that is shifted, too large or
  // blurred at the edge fails here.
  EXPECT_EQ(png->at(49, 600), blue);
  EXPECT_EQ(png->at(55, 600), blue);
  EXPECT_EQ(png->at(50, 599), blue);
  EXPECT_EQ(png->at(50, 606), blue);
  // The last screen row is the picture's last six rows, to the right edge.
  EXPECT_EQ(png->at(1599, 1199), magenta);
  // Row 199 starts at 199 * 6 = 1194; row 1193 still belongs to the blue row 198.
  EXPECT_EQ(png->at(0, 1194), magenta);
  EXPECT_EQ(png->at(0, 1193), blue);
}

TEST_F(ScreenshotFolder, TextScreensHaveTheSameShapeWithEvenRows) {
  // 80 columns: every character cell 20 pixels wide, every pixel row six rows.
  const Rgb blue{0x00, 0x00, 0xAA}, grey{0xAA, 0xAA, 0xAA};
  Display display;
  TextScreen(display).setWidth(80);
  RgbImage screen = renderDisplay(display, true);
  ASSERT_EQ(screen.width, 640);
  // Only the 640-pixel width of the rendered screen matters here; its contents are replaced by a
  // known pattern.
  std::fill(screen.pixels.begin(), screen.pixels.end(), blue);
  for (int y = 8; y < 16; ++y) {
    // At 1600 / 640 = 2.5 columns a pixel, 16 to 23 become 40 to 59; at six rows a pixel, 8 to 15
    // become 48 to 95.
    for (int x = 16; x < 24; ++x) screen.at(x, y) = grey;  // the third cell of the second row
    // An odd column starts halfway through an output pixel: 27 * 2.5 = 67.5, so output column 67
    // is half blue and half grey, and its red is (00 + AA) / 2 = 55.
    screen.at(27, y) = grey;                                // one odd pixel column
  }
  const RgbImage shot = displayPicture(screen);
  EXPECT_EQ(shot.width, 1600);
  EXPECT_EQ(shot.height, 1200);
  // The first row of the band, one inside it and the last; rows 47 and 96, just outside, are
  // checked after the loop.
  for (const int y : {48, 60, 95}) {
    EXPECT_EQ(shot.at(39, y), blue);
    for (int x = 40; x < 60; ++x) EXPECT_EQ(shot.at(x, y), grey) << x << ", " << y;
    EXPECT_EQ(shot.at(60, y), blue);
    // Pixel column 27 spans 67.5 to 70: half a pixel, then two whole ones.
    EXPECT_EQ(shot.at(67, y), (Rgb{0x55, 0x55, 0xAA}));
    EXPECT_EQ(shot.at(68, y), grey);
    EXPECT_EQ(shot.at(69, y), grey);
    EXPECT_EQ(shot.at(70, y), blue);
  }
  EXPECT_EQ(shot.at(45, 47), blue);
  EXPECT_EQ(shot.at(45, 96), blue);
}

TEST_F(ScreenshotFolder, TakesTheNextFreeNumberAndNeverOverwrites) {
  { std::ofstream(dir_ / "boomerang-001.png") << "someone else's"; }
  { std::ofstream(dir_ / "boomerang-003.png") << "someone else's"; }
  // Both calls share this counter: 1 is taken, so the first saves as 2; 3 is taken, so the second
  // saves as 4 and leaves 5.
  int number = 1;
  std::string error;
  EXPECT_EQ(saveScreenshot(graphicsPicture(), dir_.string(), number, error), (dir_ / "boomerang-002.png").string());
  EXPECT_EQ(saveScreenshot(graphicsPicture(), dir_.string(), number, error), (dir_ / "boomerang-004.png").string());
  EXPECT_EQ(number, 5);
  std::ifstream kept(dir_ / "boomerang-001.png");
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "someone else's");
  EXPECT_TRUE(readBack((dir_ / "boomerang-004.png").string()));
}

TEST_F(ScreenshotFolder, AFolderThatCannotTakeThemGivesOneClearError) {
  { std::ofstream(dir_ / "a-file") << "x"; }
  // Two ways to fail: a folder that doesn't exist, and a path that is an ordinary file.
  for (const fs::path& folder : {dir_ / "missing", dir_ / "a-file"}) {
    int number = 1;
    std::string error;
    // An empty path is how a failed save is told from a good one; the reason comes back in the
    // error text.
    EXPECT_EQ(saveScreenshot(graphicsPicture(), folder.string(), number, error), "");
    EXPECT_NE(error.find("cannot save a screenshot in " + folder.string()), std::string::npos) << error;
  }
  // A failed save must not create the folder it was given.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace boomerang
