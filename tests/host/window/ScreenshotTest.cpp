// Screenshots: the 640 x 480 picture, numbered names that never overwrite,
// and a folder that cannot take them.
#include "host/window/Screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "console/Console.h"
#include "host/common/PngFile.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

std::optional<RgbImage> readBack(const std::string& path) {
  RgbImage image;
  std::string error;
  if (!readPng(path, image, error)) return std::nullopt;
  return image;
}

class ScreenshotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("boomerang-shots-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    graphics.setBackgroundAndPalette(1, 3);
    graphics.setPixel(10, 100);
    graphics.drawLine(0, 199, 319, 199, 2);
    return renderDisplay(display, true);
  }

  fs::path dir_;
};

TEST_F(ScreenshotFolder, SavesTheScreenAs640x480InItsColours) {
  int number = 1;
  std::string error;
  const std::string path = saveScreenshot(graphicsPicture(), dir_.string(), number, error);
  ASSERT_EQ(path, (dir_ / "boomerang-001.png").string()) << error;
  EXPECT_EQ(number, 2);
  const auto png = readBack(path);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 640);
  ASSERT_EQ(png->height, 480);
  const Rgb blue{0x00, 0x00, 0xAA}, white{0xAA, 0xAA, 0xAA}, magenta{0xAA, 0x00, 0xAA};
  // Pixel (10, 100) becomes columns 20-21 and rows 240-241 (rows are 2.4 tall).
  EXPECT_EQ(png->at(20, 240), white);
  EXPECT_EQ(png->at(21, 241), white);
  EXPECT_EQ(png->at(19, 240), blue);
  EXPECT_EQ(png->at(22, 240), blue);
  EXPECT_EQ(png->at(20, 239), blue);
  EXPECT_EQ(png->at(20, 242), blue);
  // The last screen row is the picture's last rows, to the right edge.
  EXPECT_EQ(png->at(639, 479), magenta);
  EXPECT_EQ(png->at(0, 478), magenta);
  EXPECT_EQ(png->at(0, 477), blue);
}

TEST_F(ScreenshotFolder, TextScreensAre640x480Too) {
  const RgbImage shot = screenshotImage(renderDisplay(Display{}, true));
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
}

TEST_F(ScreenshotFolder, TakesTheNextFreeNumberAndNeverOverwrites) {
  { std::ofstream(dir_ / "boomerang-001.png") << "someone else's"; }
  { std::ofstream(dir_ / "boomerang-003.png") << "someone else's"; }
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
  for (const fs::path& folder : {dir_ / "missing", dir_ / "a-file"}) {
    int number = 1;
    std::string error;
    EXPECT_EQ(saveScreenshot(graphicsPicture(), folder.string(), number, error), "");
    EXPECT_NE(error.find("cannot save a screenshot in " + folder.string()), std::string::npos) << error;
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace boomerang
