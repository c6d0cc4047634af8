// The session's GIF, read back with giflib's own decoder: every frame put
// together over the last shows the picture that was added (a 320-pixel
// screen at double width, each pixel scale x scale), the delays keep the
// paced time, and the LZW table's restarts decode right.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "app/Program.h"
#include "host/headless/GifRecorder.h"
#include "host/headless/HeadlessHost.h"

namespace boomerang {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> frames;  // colour indices after each frame, put together
  std::vector<int> delays;                        // centiseconds
};

struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), reader->bytes->size() - reader->at);
  std::memcpy(into, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

Decoded decode(const std::vector<std::uint8_t>& bytes) {
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readBytes, &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  Decoded d;
  if (gif == nullptr) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(d.width) * d.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    d.delays.push_back(control.DelayTime);
    const GifImageDesc& at = image.ImageDesc;
    for (int y = 0; y < at.Height; ++y) {
      for (int x = 0; x < at.Width; ++x) {
        const std::uint8_t p = image.RasterBits[static_cast<std::size_t>(y) * at.Width + x];
        if (p != control.TransparentColor) canvas[static_cast<std::size_t>(at.Top + y) * d.width + at.Left + x] = p;
      }
    }
    d.frames.push_back(canvas);
  }
  DGifCloseFile(gif, &error);
  return d;
}

RgbImage picture(int width, std::uint32_t seed, int colours) {
  RgbImage image{width, 200, std::vector<Rgb>(static_cast<std::size_t>(width) * 200)};
  std::mt19937 random(seed);
  for (Rgb& p : image.pixels) p = kPcColours[random() % static_cast<unsigned>(colours)];
  return image;
}

// What the GIF should show for `image` at `scale`: colour indices.
std::vector<std::uint8_t> expected(const RgbImage& image, int scale) {
  const int widen = 640 / image.width;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(640 * scale) * 200 * scale);
  for (int y = 0; y < 200 * scale; ++y) {
    for (int x = 0; x < 640 * scale; ++x) {
      const Rgb& c = image.at(x / scale / widen, y / scale);
      std::uint8_t index = 0;
      while (!(kPcColours[index] == c)) ++index;
      out[static_cast<std::size_t>(y) * 640 * scale + x] = index;
    }
  }
  return out;
}

TEST(GifRecorder, EveryFrameShowsItsPictureAtEveryScale) {
  for (const int scale : {1, 3}) {
    // A text screen of noise (the LZW table fills and starts again many
    // times), a graphics screen, small changes to it, and one more screen.
    RgbImage text = picture(640, 1, 16), plot = picture(320, 2, 4);
    std::vector<RgbImage> shown = {text, plot};
    for (int i = 0; i < 3; ++i) {
      plot.at(10 + i, 20) = kPcColours[15];
      plot.at(300, 190 - i) = kPcColours[3];
      shown.push_back(plot);
    }
    GifRecorder gif(scale);
    gif.add(text, false);
    for (std::size_t i = 1; i < shown.size(); ++i) {
      gif.add(shown[i], true);
      gif.add(shown[i], true);  // twice, so that each drawing is a frame of its own
    }
    const Decoded d = decode(gif.finished());
    ASSERT_EQ(d.width, 640 * scale);
    ASSERT_EQ(d.height, 200 * scale);
    ASSERT_EQ(d.frames.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(d.frames[i] == expected(shown[i], scale)) << "frame " << i << " at scale " << scale;
    }
  }
}

TEST(GifRecorder, DelaysKeepThePacedTimeWithNoFrameUnderTwoHundredths) {
  // A held screen, then 100 drawings at 1/60 s: 166.67 cs, then the last one held.
  GifRecorder gif;
  gif.add(picture(640, 3, 16), false);
  RgbImage plot = picture(320, 4, 4);
  for (int i = 0; i < 100; ++i) {
    plot.at(i, 100) = kPcColours[(plot.at(i, 100) == kPcColours[1]) ? 2 : 1];
    gif.add(plot, true);
  }
  const Decoded d = decode(gif.finished());
  ASSERT_GE(d.delays.size(), 2u);
  EXPECT_EQ(d.delays.front(), 50);
  int plotTime = 0;
  for (std::size_t i = 1; i < d.delays.size(); ++i) {
    EXPECT_GE(d.delays[i], 2) << "frame " << i;
    plotTime += d.delays[i];
  }
  EXPECT_EQ(plotTime, 167 + 300);
  EXPECT_TRUE(d.frames.back() == expected(plot, 1)) << "the last drawing";
}

TEST(GifRecorder, AnUnchangedPictureLengthensTheFrameInsteadOfAddingOne) {
  GifRecorder gif;
  const RgbImage menu = picture(640, 5, 16);
  gif.add(menu, false);
  gif.add(menu, false);
  gif.add(menu, false);
  const Decoded d = decode(gif.finished());
  EXPECT_EQ(d.frames.size(), 1u);
  EXPECT_EQ(d.delays, std::vector<int>{150 + 300});
}

TEST(GifRecorder, TheDefaultFourViewPlotIsSmallAndEndsOnTheFinalScreen) {
  ParsedKeyScript script = parseKeyScript("xx7");
  ASSERT_TRUE(script.ok());
  GifRecorder gif;
  HeadlessHost host(std::move(script.keys));
  host.recordInto(gif);
  runProgram(host);
  const std::vector<std::uint8_t> bytes = gif.finished();
  EXPECT_LT(bytes.size(), 60000u);
  const Decoded d = decode(bytes);
  ASSERT_FALSE(d.frames.empty());
  EXPECT_TRUE(d.frames.back() == expected(renderDisplay(host.finalDisplay()), 1));
  // The two pages and the menu are held; the plot's drawings follow at 60 a second.
  ASSERT_GT(d.delays.size(), 3u);
  EXPECT_EQ(std::vector<int>(d.delays.begin(), d.delays.begin() + 3), (std::vector<int>{50, 50, 50}));
}

}  // namespace
}  // namespace boomerang
