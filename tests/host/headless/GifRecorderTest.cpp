// The session's GIF, read back with giflib's own decoder: every frame put
// together over the last shows the picture that was added (a 320-pixel
// screen at double width, in the 4:3 shape every screen row two or three
// rows high, all of it times the scale), the delays keep the paced time, and
// the LZW table's restarts decode right.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Program.h"
#include "host/common/GifRecorder.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/headless/HeadlessHost.h"
#include "support/ChildProcess.h"
#include "support/WholeFile.h"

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

// What a GIF of width x height should show for `image`: colour indices,
// each output pixel the screen pixel it falls on.
std::vector<std::uint8_t> expected(const RgbImage& image, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = image.at(x * image.width / width, y * image.height / height);
      std::uint8_t index = 0;
      while (!(kPcColours[index] == c)) ++index;
      out[static_cast<std::size_t>(y) * width + x] = index;
    }
  }
  return out;
}

struct Shape {
  GifRecorder::Shape shape;
  int scale;
  int width, height;
};

constexpr Shape kShapes[] = {
    {GifRecorder::Shape::Display, 1, 640, 480},  // rows 3, 2, 3, 2, 2 high
    {GifRecorder::Shape::Display, 2, 1280, 960},  // rows 5, 5, 5, 5, 4
    {GifRecorder::Shape::Source, 3, 1920, 600},
};

TEST(GifRecorder, EveryFrameShowsItsPictureInEveryShape) {
  for (const Shape& s : kShapes) {
    // A text screen of noise (the LZW table fills and starts again many
    // times), a graphics screen, small changes to it up to its last row and
    // column, and one more screen.
    RgbImage text = picture(640, 1, 16), plot = picture(320, 2, 4);
    std::vector<RgbImage> shown = {text, plot};
    for (int i = 0; i < 3; ++i) {
      plot.at(10 + i, 20) = kPcColours[15];
      plot.at(319, 199 - 2 * i) = kPcColours[3];
      shown.push_back(plot);
    }
    GifRecorder gif(s.scale, s.shape);
    EXPECT_EQ(gif.width(), s.width);
    EXPECT_EQ(gif.height(), s.height);
    gif.add(text, false);
    for (std::size_t i = 1; i < shown.size(); ++i) {
      gif.add(shown[i], true);
      gif.add(shown[i], true);  // twice, so that each drawing is a frame of its own
    }
    const Decoded d = decode(gif.finished());
    ASSERT_EQ(d.width, s.width);
    ASSERT_EQ(d.height, s.height);
    ASSERT_EQ(d.frames.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(d.frames[i] == expected(shown[i], s.width, s.height)) << "frame " << i << " at " << s.width;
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
  EXPECT_TRUE(d.frames.back() == expected(plot, 640, 480)) << "the last drawing";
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

// --gif as the headless front-end writes it: the default four-view plot in
// the 4:3 shape, in the screen's own rows, and larger.
TEST(GifRecorder, TheDefaultFourViewPlotIsSmallAndEndsOnTheFinalScreen) {
  struct Case {
    bool displaySize;
    int scale;
    int width, height;
    std::size_t largest;  // bytes
  };
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("boomerang-gif-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  ParsedKeyScript script = parseKeyScript("xx7");
  ASSERT_TRUE(script.ok());
  HeadlessHost host(std::move(script.keys));
  runProgram(host);
  const RgbImage screen = renderDisplay(host.finalDisplay());
  for (const Case& c : {Case{true, 1, 640, 480, 110000}, Case{false, 1, 640, 200, 60000},
                        Case{true, 2, 1280, 960, 260000}}) {
    HostOptions options;
    options.keys = "xx7";
    options.gifPath = (folder / "plot.gif").string();
    options.gifDisplaySize = c.displaySize;
    options.gifScale = c.scale;
    ASSERT_EQ(runHeadlessFrontEnd(options), 0);
    const std::string file = testing::readWholeFile(options.gifPath);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    EXPECT_LT(bytes.size(), c.largest) << c.width << " x " << c.height;
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.width, c.width);
    ASSERT_EQ(d.height, c.height);
    if (c.displaySize) {
      EXPECT_LT(std::abs(double(d.width) / d.height / (4.0 / 3.0) - 1), 0.01);
    }
    ASSERT_FALSE(d.frames.empty());
    EXPECT_TRUE(d.frames.back() == expected(screen, c.width, c.height)) << c.width << " x " << c.height;
    // The two pages and the menu are held; the plot's drawings follow at 60 a second.
    ASSERT_GT(d.delays.size(), 3u);
    EXPECT_EQ(std::vector<int>(d.delays.begin(), d.delays.begin() + 3), (std::vector<int>{50, 50, 50}));
  }
  std::filesystem::remove_all(folder);
}

std::vector<std::uint8_t> bytesOf(const std::string& file) { return {file.begin(), file.end()}; }

class GifFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("boomerang-gif-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path folder_;
};

// The file that --gif streams a frame at a time is the one the page's
// recorder holds in memory, byte for byte, also where a frame's bytes are
// handed over in many pieces (a text page at scale 3 codes to well over 64 KiB).
TEST_F(GifFile, StreamedIsTheSameAsRecordedInMemory) {
  for (const Shape& s : kShapes) {
    HostOptions options;
    options.keys = "xx7xx6";
    options.gifPath = path("streamed.gif");
    options.gifDisplaySize = s.shape == GifRecorder::Shape::Display;
    options.gifScale = s.scale;
    ASSERT_EQ(runHeadlessFrontEnd(options), 0);
    GifRecorder memory(s.scale, s.shape);
    ParsedKeyScript script = parseKeyScript(options.keys);
    HeadlessHost host(std::move(script.keys));
    host.recordInto(memory);
    runProgram(host);
    EXPECT_TRUE(bytesOf(testing::readWholeFile(options.gifPath)) == memory.finished()) << s.width << " x " << s.height;
    EXPECT_GT(memory.frames(), 4);
  }
}

// Memory running out while the GIF is recorded, at its first frame, in the
// middle, or at its last (written when the run ends): the dump and the
// report are written as ever, the GIF's path is left as it was, and stderr
// says what was lost.
TEST_F(GifFile, RunningOutOfMemoryLosesTheGifAlone) {
  HostOptions options;
  options.keys = "xx6x7<poll 3>x9";
  options.dumpPath = path("final.txt");
  options.reportPath = path("report.jsonl");
  options.gifPath = path("session.gif");
  ASSERT_EQ(runHeadlessFrontEnd(options), 0);
  const std::string dump = testing::readWholeFile(options.dumpPath);
  const std::string report = testing::readWholeFile(options.reportPath);
  ASSERT_FALSE(report.empty());
  const int frames = static_cast<int>(decode(bytesOf(testing::readWholeFile(options.gifPath))).frames.size());
  for (const int limit : {0, 7, frames - 1}) {
    std::filesystem::remove(options.dumpPath);
    std::filesystem::remove(options.reportPath);
    std::ofstream(options.gifPath) << "an older GIF";
    ::testing::internal::CaptureStderr();
    const int status = runHeadlessFrontEnd(options, {.gifFramesBeforeOutOfMemory = limit});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << limit;
    EXPECT_EQ(err, "boomerang: the GIF could not be recorded: out of memory after " + std::to_string(limit) +
                       " frames; " + options.gifPath + " is left as it was\n");
    EXPECT_EQ(testing::readWholeFile(options.reportPath), report) << limit;
    EXPECT_EQ(testing::readWholeFile(options.dumpPath), dump) << limit;
    EXPECT_EQ(testing::readWholeFile(options.gifPath), "an older GIF") << limit;
    EXPECT_EQ(entries(), (std::vector<std::string>{"final.txt", "report.jsonl", "session.gif"})) << limit;
  }
}

#ifdef BOOMERANG_EXECUTABLE
// --gif - writes to standard output the GIF that --gif FILE writes.
TEST_F(GifFile, ADashWritesTheGifToStandardOutput) {
  testing::ChildSetup setup;
  setup.stdoutPath = path("stdout");
  setup.stderrPath = path("stderr");
  const testing::ChildRun r = testing::runChild(BOOMERANG_EXECUTABLE, {"--keys", "xx7", "--gif", "-"}, setup);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.rfind("GIF89a", 0), 0u);
  const Decoded d = decode(bytesOf(r.out));
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  EXPECT_GT(d.frames.size(), 3u);
}
#endif

}  // namespace
}  // namespace boomerang
