// PNG files: a picture written and read back is the same; bad files and
// paths are errors with a message, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/common/PngFile.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run at the same time out of each other's
    // folder.
    dir_ = fs::temp_directory_path() / ("boomerang-png-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  // GoogleTest calls this even after a failed ASSERT has left the test body early, so the folder
  // goes in that case too.
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Red follows only x, green only y and blue both, so swapped channels, rows or columns change
  // the picture. The casts wrap at 256: in the 64 pixel wide picture x = 37 gives 259, stored as
  // 3.
  static RgbImage gradient(int width, int height) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        image.pixels.push_back({static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                static_cast<std::uint8_t>((x ^ y) & 0xFF)});
      }
    }
    return image;
  }

  fs::path dir_;
};

TEST_F(PngFileTest, RoundTripsEveryPixel) {
  // Unequal sides, neither a multiple of 8, would show a swapped width and height or a row length
  // that was rounded.
  const RgbImage written = gradient(37, 11);
  std::string error;
  ASSERT_TRUE(writePng(path("a.png"), written, error)) << error;
  RgbImage read;
  ASSERT_TRUE(readPng(path("a.png"), read, error)) << error;
  EXPECT_EQ(read.width, 37);
  EXPECT_EQ(read.height, 11);
  EXPECT_EQ(read.pixels, written.pixels);
}

TEST_F(PngFileTest, RoundTripsARenderedScreen) {
  Display d;
  d.cell(1, 1) = {'A', 0x1E};
  const RgbImage written = renderDisplay(d);
  std::string error;
  ASSERT_TRUE(writePng(path("screen.png"), written, error)) << error;
  RgbImage read;
  ASSERT_TRUE(readPng(path("screen.png"), read, error)) << error;
  EXPECT_EQ(read.pixels, written.pixels);
}

// Four kinds of bad input: a PNG cut in half, plain text, an empty file and a path with no file.
// The cut one still begins with a valid signature, so it has to be refused for what comes after
// that.
TEST_F(PngFileTest, RefusesFilesThatAreNoPngsAndLeavesThePictureAlone) {
  std::string error;
  ASSERT_TRUE(writePng(path("whole.png"), gradient(64, 64), error)) << error;
  const auto size = fs::file_size(path("whole.png"));
  fs::copy_file(path("whole.png"), path("cut.png"));
  fs::resize_file(path("cut.png"), size / 2);
  // The unnamed stream is closed at the end of the statement, so the text is on disk before
  // readPng opens the file.
  std::ofstream(path("text.png")) << "not a picture at all";
  std::ofstream(path("empty.png"));

  for (const char* name : {"cut.png", "text.png", "empty.png", "missing.png"}) {
    // A 1 by 1 picture stands in for what the caller already had; a failed read must leave its
    // width and pixel count as they are.
    RgbImage image{1, 1, {Rgb{1, 2, 3}}};
    error.clear();
    EXPECT_FALSE(readPng(path(name), image, error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_EQ(image.width, 1) << name;
    EXPECT_EQ(image.pixels.size(), 1U) << name;
  }
}

TEST_F(PngFileTest, ReportsAFileThatCannotBeWritten) {
  std::string error;
  EXPECT_FALSE(writePng(path("no-such-folder/a.png"), gradient(4, 4), error));
  EXPECT_NE(error.find("no-such-folder/a.png"), std::string::npos) << error;
  error.clear();
  // The size promises 16 pixels but the list is empty. The write must fail with a message and
  // leave no file behind.
  EXPECT_FALSE(writePng(path("b.png"), RgbImage{4, 4, {}}, error));  // pixels missing
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(path("b.png")));
}

}  // namespace
}  // namespace boomerang
