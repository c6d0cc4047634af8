// The picture in the window: its 4:3 place and pre-scale, and the frames that
// the painter draws, read back from a software renderer: the picture fills the
// window at 4:3, every one-pixel stroke of the screen comes out equally wide
// at every window size, and integer scaling repeats pixels exactly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FrameMeasure.h"
#include "host/common/RgbImage.h"
#include "host/window/PictureLayout.h"
#include "host/window/ScreenPainter.h"

namespace boomerang {
namespace {

using testing::measureStroke;
using testing::Stroke;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// The sizes people open the window at: the default on a 1080-row desktop, a
// 720p and a 1080p screen, a small window, and a HiDPI drawable.
struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1067, 800}, {1280, 720}, {1920, 1080}, {700, 300}, {2134, 1600}};

TEST(PictureLayout, SharpFillsTheLargest4To3PictureAfterAWholePreScale) {
  struct Case {
    int width, height, sourceWidth;
    PictureLayout expected;
  };
  for (const Case& c : {
           Case{1067, 800, 320, {{0, 0, 1067, 800}, 3, 4, true}},
           Case{1067, 800, 640, {{0, 0, 1067, 800}, 1, 4, true}},
           Case{1280, 720, 320, {{160, 0, 960, 720}, 3, 3, true}},   // bars at the sides only
           Case{1920, 1080, 320, {{240, 0, 1440, 1080}, 4, 5, true}},
           Case{1920, 1080, 640, {{240, 0, 1440, 1080}, 2, 5, true}},
           Case{1600, 1400, 320, {{0, 100, 1600, 1200}, 5, 6, true}},  // narrow: bars above and below
           Case{700, 300, 320, {{150, 0, 400, 300}, 1, 1, true}},
           Case{700, 300, 640, {{150, 0, 400, 300}, 1, 1, true}},    // smaller than the screen: blended down
           Case{2134, 1600, 320, {{0, 0, 2133, 1600}, 6, 8, true}},  // HiDPI
           Case{0, 0, 320, {}},
       }) {
    EXPECT_EQ(pictureLayout(c.width, c.height, c.sourceWidth, 200, false), c.expected)
        << c.width << " x " << c.height << " from " << c.sourceWidth;
  }
}

TEST(PictureLayout, IntegerScalingUsesWholeBlocksNearest4To3AndFallsBackWhenTooSmall) {
  struct Case {
    int width, height, sourceWidth;
    PictureLayout expected;
  };
  for (const Case& c : {
           Case{1067, 800, 320, {{53, 0, 960, 800}, 3, 4, false}},
           Case{1920, 1080, 320, {{320, 40, 1280, 1000}, 4, 5, false}},   // 1.28: the nearest to 4:3 at 5 rows
           Case{1920, 1080, 640, {{320, 40, 1280, 1000}, 2, 5, false}},
           Case{1067, 800, 640, {{213, 100, 640, 600}, 1, 3, false}},     // 1280 would not fit
           Case{1000, 150, 320, {{400, 0, 200, 150}, 1, 1, true}},        // not one whole row: sharp
       }) {
    EXPECT_EQ(pictureLayout(c.width, c.height, c.sourceWidth, 200, true), c.expected)
        << c.width << " x " << c.height << " from " << c.sourceWidth;
  }
}

TEST(DefaultWindowHeight, IsAboutThreeQuartersOfTheDesktopInWholeRows) {
  EXPECT_EQ(defaultWindowHeight(1080), 800);
  EXPECT_EQ(defaultWindowHeight(1024), 800);
  EXPECT_EQ(defaultWindowHeight(768), 600);
  EXPECT_EQ(defaultWindowHeight(1440), 1000);
  EXPECT_EQ(defaultWindowHeight(2160), 1600);
}

// One-pixel white strokes on blue, columns and rows apart from each other and
// at both edges.
RgbImage strokePicture(int width) {
  RgbImage image;
  image.width = width;
  image.height = 200;
  image.pixels.assign(static_cast<std::size_t>(width) * 200, kBlue);
  for (int x = 0; x < width; x += width / 40 + 3) {
    for (int y = 0; y < 200; ++y) image.at(x, y) = kWhite;
  }
  for (int y = 0; y < 200; ++y) image.at(width - 1, y) = kWhite;
  for (const int y : {0, 9, 31, 100, 151, 199}) {
    for (int x = 0; x < width; ++x) image.at(x, y) = kWhite;
  }
  return image;
}

// A software renderer drawing onto a plain surface: no video driver needed.
class PainterFrame : public ::testing::Test {
 protected:
  void paint(const RgbImage& image, int width, int height, bool integer = false) {
    TearDown();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ScreenPainter painter(renderer_, integer);
    std::string error;
    ASSERT_TRUE(painter.paint(image, error)) << error;
    layout_ = painter.lastLayout();
    frame_ = testing::readFrame(renderer_);
    ASSERT_EQ(frame_.width, width);
  }
  void TearDown() override {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }

  bool inside(int x, int y) const {
    const PictureRect& r = layout_.rect;
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  }
  int wrongBars() const {
    int wrong = 0;
    for (int y = 0; y < frame_.height; ++y) {
      for (int x = 0; x < frame_.width; ++x) {
        if (!inside(x, y) && !(frame_.at(x, y) == kBlack)) ++wrong;
      }
    }
    return wrong;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  PictureLayout layout_;
  RgbImage frame_;
};

TEST_F(PainterFrame, EveryStrokeComesOutEquallyWideAtEverySize) {
  for (const int sourceWidth : {320, 640}) {
    const RgbImage image = strokePicture(sourceWidth);
    for (const Size size : kSizes) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " from " +
                   std::to_string(sourceWidth));
      ASSERT_NO_FATAL_FAILURE(paint(image, size.width, size.height));
      const PictureRect& r = layout_.rect;
      ASSERT_EQ(r, fourByThreeRect(size.width, size.height));
      EXPECT_TRUE(r.width == size.width || r.height == size.height) << "the picture fills one axis";
      EXPECT_EQ(wrongBars(), 0);
      // The picture reaches its rectangle's corners.
      EXPECT_EQ(frame_.at(r.x, r.y), kWhite);
      EXPECT_EQ(frame_.at(r.x + r.width - 1, r.y + r.height - 1), kWhite);

      for (const bool vertical : {false, true}) {
        // Across the columns along screen row 60, across the rows along column 2 (both clear of strokes).
        const int sourceSize = vertical ? 200 : sourceWidth;
        const double exact = static_cast<double>(vertical ? r.height : r.width) / sourceSize;
        const int at = vertical ? r.x + (2 * 2 + 1) * r.width / (2 * sourceWidth) : r.y + (2 * 60 + 1) * r.height / 400;
        std::vector<int> strokes;
        if (vertical) {
          strokes = {0, 9, 31, 100, 151, 199};
        } else {
          for (int x = 0; x < sourceWidth; x += sourceWidth / 40 + 3) strokes.push_back(x);
          strokes.push_back(sourceWidth - 1);
        }
        int fewestTouched = 1 << 20, mostTouched = 0, fewestSolid = 1 << 20, mostSolid = 0;
        for (const int index : strokes) {
          const Stroke s = measureStroke(frame_, r, vertical, at, index, sourceSize, kBlue, kWhite);
          EXPECT_NEAR(s.coverage, exact, 0.5) << (vertical ? "row " : "column ") << index;
          // A picture smaller than the screen blends it down: a stroke shows at a quarter at least.
          EXPECT_GE(s.peak, 0.25) << "no stroke is lost: " << (vertical ? "row " : "column ") << index;
          // At the picture's edges a stroke has one blended side only.
          if (index == 0 || index == sourceSize - 1) continue;
          fewestTouched = std::min(fewestTouched, s.touched);
          mostTouched = std::max(mostTouched, s.touched);
          fewestSolid = std::min(fewestSolid, s.solid);
          mostSolid = std::max(mostSolid, s.solid);
        }
        EXPECT_LE(mostTouched - fewestTouched, 1) << (vertical ? "rows" : "columns");
        EXPECT_LE(mostSolid - fewestSolid, 1) << (vertical ? "rows" : "columns");
      }
    }
  }
}

TEST_F(PainterFrame, IntegerScalingRepeatsEveryPixelExactly) {
  for (const int sourceWidth : {320, 640}) {
    const RgbImage image = strokePicture(sourceWidth);
    ASSERT_NO_FATAL_FAILURE(paint(image, 1920, 1080, true));
    ASSERT_FALSE(layout_.smooth);
    const PictureRect& r = layout_.rect;
    EXPECT_EQ(r.width, sourceWidth * layout_.repeatX);
    EXPECT_EQ(r.height, 200 * layout_.repeatY);
    EXPECT_EQ(wrongBars(), 0);
    int wrong = 0;
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        if (!(frame_.at(r.x + x, r.y + y) == image.at(x / layout_.repeatX, y / layout_.repeatY))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << sourceWidth;
  }
}

TEST_F(PainterFrame, APictureSeenBeforeRedrawsOnlyWhatDiffersAndMatchesAWholeFrame) {
  // A blink: one cell differs between the two pictures.
  const RgbImage off = strokePicture(640);
  RgbImage on = off;
  for (int y = 190; y < 192; ++y) {
    for (int x = 80; x < 88; ++x) on.at(x, y) = kWhite;
  }
  ASSERT_NO_FATAL_FAILURE(paint(on, 1067, 800));
  const RgbImage whole = frame_;
  ScreenPainter painter(renderer_);
  std::string error;
  const std::vector<const RgbImage*> blinks = {&off, &on, &off, &on};
  for (const RgbImage* image : blinks) ASSERT_TRUE(painter.paint(*image, error)) << error;
  const SDL_Rect drawn = painter.lastDrawn();
  EXPECT_LT(drawn.w * drawn.h, 40 * 20) << "about one cell: " << drawn.w << " x " << drawn.h;
  EXPECT_GT(drawn.w * drawn.h, 0);
  EXPECT_TRUE(testing::readFrame(renderer_).pixels == whole.pixels);
}

}  // namespace
}  // namespace boomerang
