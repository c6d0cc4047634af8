// The 4:3 rectangle, the whole pre-scale, and sharp scaling on the CPU: whole
// pixels where the factor is whole, one blended pixel at most at each edge
// where it is not, and nothing dropped when the picture shrinks.
#include "host/common/PictureScale.h"

#include <gtest/gtest.h>

namespace boomerang {
namespace {

RgbImage columnsOf(std::initializer_list<std::uint8_t> values, int height) {
  RgbImage image;
  image.width = static_cast<int>(values.size());
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (const std::uint8_t v : values) image.pixels.push_back({v, v, v});
  }
  return image;
}

std::vector<int> firstRow(const RgbImage& image) {
  std::vector<int> row;
  for (int x = 0; x < image.width; ++x) row.push_back(image.at(x, 0).r);
  return row;
}

TEST(FourByThreeRect, IsTheLargestCentred4To3Rectangle) {
  EXPECT_EQ(fourByThreeRect(1067, 800), (PictureRect{0, 0, 1067, 800}));
  EXPECT_EQ(fourByThreeRect(1280, 720), (PictureRect{160, 0, 960, 720}));
  EXPECT_EQ(fourByThreeRect(1600, 1400), (PictureRect{0, 100, 1600, 1200}));
  EXPECT_EQ(fourByThreeRect(0, 600), PictureRect{});
}

TEST(PreScaleFactor, IsTheLargestWholeMultipleThatFitsAndAtLeastOne) {
  EXPECT_EQ(preScaleFactor(320, 1067), 3);
  EXPECT_EQ(preScaleFactor(200, 1200), 6);
  EXPECT_EQ(preScaleFactor(640, 400), 1);
}

TEST(SharpScale, RepeatsWholeFactorsAndBlendsOnlyTheSharedPixels) {
  const RgbImage source = columnsOf({0, 200, 0, 100}, 2);
  EXPECT_EQ(firstRow(sharpScale(source, 12, 6)), (std::vector<int>{0, 0, 0, 200, 200, 200, 0, 0, 0, 100, 100, 100}));
  // 2.5 pixels each: two whole pixels, then one shared half and half.
  EXPECT_EQ(firstRow(sharpScale(source, 10, 2)), (std::vector<int>{0, 0, 100, 200, 200, 0, 0, 50, 100, 100}));
  const RgbImage tall = sharpScale(source, 4, 12);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(tall.at(1, y).r, 200) << y;
}

TEST(SharpScale, ShrinkingBlendsEveryPixelInAndLosesNone) {
  // A one-pixel line among six columns, shrunk to four: it is still there.
  for (int line = 0; line < 6; ++line) {
    RgbImage source = columnsOf({0, 0, 0, 0, 0, 0}, 1);
    source.pixels[static_cast<std::size_t>(line)] = {240, 240, 240};
    const std::vector<int> shown = firstRow(sharpScale(source, 4, 1));
    int total = 0;
    for (const int v : shown) total += v;
    EXPECT_NEAR(total, 160, 2) << "line " << line << ": its light is kept, spread over 2/3 of a pixel";
  }
}

TEST(DisplayPicture, Is1600x1200ForEveryScreenKind) {
  for (const int width : {320, 640}) {
    RgbImage screen;
    screen.width = width;
    screen.height = 200;
    screen.pixels.resize(static_cast<std::size_t>(width) * 200);
    const RgbImage picture = displayPicture(screen);
    EXPECT_EQ(picture.width, 1600);
    EXPECT_EQ(picture.height, 1200);
  }
}

}  // namespace
}  // namespace boomerang
