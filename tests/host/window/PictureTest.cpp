// The picture in the window: its 4:3 place, and the frame that the painter
// draws, read back from a software renderer and compared with the screen's
// own RGB picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>

#include "console/Console.h"
#include "host/common/RgbImage.h"
#include "host/window/PictureLayout.h"
#include "host/window/ScreenPainter.h"

namespace boomerang {
namespace {

TEST(PictureRect, IsTheLargest4To3PictureOfWholeRowsCentredInTheDrawable) {
  struct Case {
    int width, height;
    PictureRect expected;
  };
  for (const Case& c : {
           Case{800, 600, {0, 0, 800, 600}},
           Case{1067, 800, {0, 0, 1067, 800}},        // the default window on a 1080-row desktop
           Case{1000, 700, {100, 50, 800, 600}},      // rows to a whole 3 each
           Case{1920, 1080, {293, 40, 1333, 1000}},   // fullscreen
           Case{2134, 1600, {0, 0, 2133, 1600}},      // a HiDPI drawable of twice the size
           Case{1600, 1400, {0, 100, 1600, 1200}},    // narrow: the width decides
           Case{300, 150, {50, 0, 200, 150}},         // too small for whole rows
           Case{0, 0, {0, 0, 0, 0}},
       }) {
    EXPECT_EQ(pictureRect(c.width, c.height), c.expected) << c.width << " x " << c.height;
  }
}

TEST(DefaultWindowHeight, IsAboutThreeQuartersOfTheDesktopInWholeRows) {
  EXPECT_EQ(defaultWindowHeight(1080), 800);
  EXPECT_EQ(defaultWindowHeight(1024), 800);
  EXPECT_EQ(defaultWindowHeight(768), 600);
  EXPECT_EQ(defaultWindowHeight(1440), 1000);
  EXPECT_EQ(defaultWindowHeight(2160), 1600);
}

// A software renderer drawing onto a plain surface: no video driver needed.
class PainterFrame : public ::testing::Test {
 protected:
  void paint(const Display& display, int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    image_ = renderDisplay(display, true);
    ScreenPainter painter(renderer_);
    std::string error;
    ASSERT_TRUE(painter.paint(image_, error)) << error;
    picture_ = painter.lastPicture();
  }
  void TearDown() override {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }

  Rgb frame(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + 4 * x, 4);
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
  }

  // The source pixel under a frame pixel's centre; where that centre lies
  // within a hair of a source pixel's edge, the neighbour is accepted too.
  static void sources(int frame, int frameSize, int imageSize, int& first, int& second) {
    const double u = (frame + 0.5) * imageSize / frameSize;
    first = second = static_cast<int>(std::floor(u));
    const double fraction = u - std::floor(u);
    if (fraction < 0.02 && first > 0) second = first - 1;
    if (fraction > 0.98 && first + 1 < imageSize) second = first + 1;
  }

  // Every frame pixel shows one of its candidate source pixels, and the bars
  // are black.
  void expectFrameShowsThePicture() const {
    int wrongInside = 0;
    int wrongOutside = 0;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        const Rgb shown = frame(x, y);
        const bool inside = x >= picture_.x && x < picture_.x + picture_.width && y >= picture_.y &&
                            y < picture_.y + picture_.height;
        if (!inside) {
          if (!(shown == Rgb{0, 0, 0})) ++wrongOutside;
          continue;
        }
        int x1, x2, y1, y2;
        sources(x - picture_.x, picture_.width, image_.width, x1, x2);
        sources(y - picture_.y, picture_.height, image_.height, y1, y2);
        if (!(shown == image_.at(x1, y1) || shown == image_.at(x2, y1) || shown == image_.at(x1, y2) ||
              shown == image_.at(x2, y2))) {
          ++wrongInside;
        }
      }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongOutside, 0);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  RgbImage image_;
  PictureRect picture_;
};

TEST_F(PainterFrame, ShowsTheTextScreenScaledInto4To3) {
  Display display;
  TextScreen text(display);
  text.setColours(7, 1);
  text.clearScreen();
  text.printText("V= 32");
  text.moveCursor(12, 38);
  text.setColours(14, 4);
  text.printText("MENU");
  text.moveCursor(25, 79);
  text.printText("#");
  paint(display, 1000, 700);

  EXPECT_EQ(image_.width, 640);
  EXPECT_EQ(picture_, (PictureRect{100, 50, 800, 600}));
  expectFrameShowsThePicture();
  // Spot checks that do not lean on the comparison: a blank blue cell, the
  // black bar beside it, the red background in the last pixel column and
  // row of the word's first cell (row 12, column 38: frame 470-479, 314-337).
  EXPECT_EQ(frame(101, 100), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(frame(99, 100), (Rgb{0, 0, 0}));
  EXPECT_EQ(frame(479, 336), (Rgb{0xAA, 0x00, 0x00}));
}

TEST_F(PainterFrame, ShowsTheGraphicsScreenWithItsLines) {
  Display display;
  TextScreen text(display);
  GraphicsScreen graphics(display);
  text.clearScreen();
  graphics.selectGraphicsScreen();
  graphics.setBackgroundAndPalette(1, 3);
  graphics.drawLine(0, 0, 319, 199);
  graphics.drawLine(0, 100, 319, 100, 2);
  graphics.drawLine(160, 0, 160, 199, 1);
  paint(display, 1067, 800);

  EXPECT_EQ(image_.width, 320);
  EXPECT_EQ(picture_, (PictureRect{0, 0, 1067, 800}));
  expectFrameShowsThePicture();
  // Row 100 is four frame rows of magenta, 400 to 403.
  for (int y = 400; y < 404; ++y) EXPECT_EQ(frame(50, y), (Rgb{0xAA, 0x00, 0xAA})) << y;
  EXPECT_EQ(frame(50, 399), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(frame(50, 404), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(frame(1, 1), (Rgb{0xAA, 0xAA, 0xAA}));
}

}  // namespace
}  // namespace boomerang
