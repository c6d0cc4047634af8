// The boomerang executable in a real window on Xvfb, driven with xdotool:
// the window's 4:3 size, the first page, the menu, a finished plot, and the
// clean ends. Pictures come from the program's own Ctrl+F5 screenshots and
// must equal the headless front-end's after the same keys.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "Processes.h"
#include "host/common/PngFile.h"
#include "support/ProcessState.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Child;
using PngPicture = RgbImage;
using testing::SpawnOptions;

constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kMagenta{0xAA, 0x00, 0xAA};
constexpr Rgb kHalfGrey{0x55, 0x55, 0xAA};

// How many pixels of each colour a picture has.
std::map<std::uint32_t, int> colourCounts(const PngPicture& picture) {
  std::map<std::uint32_t, int> counts;
  for (const Rgb& p : picture.pixels) ++counts[(p.r << 16) | (p.g << 8) | p.b];
  return counts;
}
int countOf(const std::map<std::uint32_t, int>& counts, Rgb colour) {
  const auto it = counts.find((colour.r << 16) | (colour.g << 8) | colour.b);
  return it == counts.end() ? 0 : it->second;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    executable_ = BOOMERANG_EXECUTABLE;
    if (executable_.empty() || !fs::exists(executable_)) GTEST_SKIP() << "the boomerang executable is not built";
    xdotool_ = testing::findProgram("xdotool");
    const std::string xvfb = testing::findProgram("Xvfb");
    if (xvfb.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    display_ = std::make_unique<testing::VirtualDisplay>(xvfb, screenSize());
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    dir_ = fs::temp_directory_path() / ("boomerang-real-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The virtual display's size.
  virtual std::string screenSize() const { return "1280x1024"; }

  void TearDown() override {
    program_.reset();
    display_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  SpawnOptions onDisplay() const {
    SpawnOptions options;
    options.environment = {"DISPLAY=" + display_->name()};
    return options;
  }

  // Starts the program in the test's folder, where its screenshots go, and
  // gives its window the keyboard.
  void start(const std::vector<std::string>& arguments = {}) {
    SpawnOptions options = onDisplay();
    options.environment.push_back("SDL_AUDIODRIVER=dummy");
    options.directory = dir_.string();
    options.output = (dir_ / "output.txt").string();
    std::vector<std::string> argv{executable_, "--frontend=window"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program_ = std::make_unique<Child>(argv, options);
    // A window exists, named, a little before it is mapped; keys and focus
    // sent to it before then are lost or refused.
    const auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^boomerang$"}, 20s);
    ASSERT_TRUE(found) << "no window appeared: " << output();
    std::istringstream ids(*found);
    ids >> window_;
    ASSERT_FALSE(window_.empty());
    // Focus is refused (BadMatch) while the window is between being mapped
    // and being viewable, which a loaded machine can stretch: ask again
    // until it is taken.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!xdotool({"windowfocus", "--sync", window_}, 5s)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window never took the focus: " << output();
      std::this_thread::sleep_for(100ms);
    }
  }

  std::optional<std::string> xdotool(std::vector<std::string> args, std::chrono::milliseconds timeout = 10s) const {
    args.insert(args.begin(), xdotool_);
    return testing::runCapture(args, onDisplay(), timeout);
  }
  void key(const std::string& name) const { ASSERT_TRUE(xdotool({"key", name})) << name; }

  std::string output() const {
    std::ifstream in(dir_ / "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Takes the next screenshot with Ctrl+F5 and reads it back.
  std::optional<PngPicture> screenshot() {
    ++shots_;
    key("ctrl+F5");
    char name[32];
    std::snprintf(name, sizeof name, "boomerang-%03d.png", shots_);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    for (;;) {
      const std::string said = output();
      const std::size_t line = said.rfind("saved screenshot to ");
      if (line != std::string::npos && said.find(name, line) != std::string::npos) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no screenshot " << name << ": " << said;
        return std::nullopt;
      }
      std::this_thread::sleep_for(20ms);
    }
    RgbImage image;
    std::string error;
    if (!readPng((dir_ / name).string(), image, error)) {
      ADD_FAILURE() << error;
      return std::nullopt;
    }
    return image;
  }

  // Screenshots until one passes `wanted`: the program answers a key in its own time.
  template <typename Wanted>
  std::optional<PngPicture> screenshotWhen(Wanted wanted, std::chrono::seconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<PngPicture> shot = screenshot();
      if (!shot) return std::nullopt;
      if (wanted(*shot)) return shot;
      std::this_thread::sleep_for(200ms);
    }
    ADD_FAILURE() << "the screen never showed what was wanted";
    return std::nullopt;
  }

  // The final screen of a headless run with the key script, as its
  // --png-size display picture: the same shape as a screenshot.
  std::optional<PngPicture> headlessPicture(const std::string& keys, const std::vector<std::string>& arguments = {}) const {
    const std::string path = (dir_ / ("headless-" + std::to_string(headlessRuns_++) + ".png")).string();
    std::vector<std::string> argv{executable_, "--keys", keys, "--png", path, "--png-size", "display"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (!testing::runCapture(argv, SpawnOptions{}, 30s)) {
      ADD_FAILURE() << "the headless run of '" << keys << "' failed";
      return std::nullopt;
    }
    RgbImage image;
    std::string error;
    if (!readPng(path, image, error)) {
      ADD_FAILURE() << error;
      return std::nullopt;
    }
    return image;
  }

  // The window's size as X has it.
  std::pair<int, int> geometry() const {
    const auto said = xdotool({"getwindowgeometry", window_});
    int width = 0, height = 0;
    const std::size_t at = said ? said->find("Geometry: ") : std::string::npos;
    if (at == std::string::npos || std::sscanf(said->c_str() + at, "Geometry: %dx%d", &width, &height) != 2) return {};
    return {width, height};
  }
  // Resizes the window and waits until it has the size, so that no key goes
  // to it while it changes.
  void resize(int width, int height) const {
    ASSERT_TRUE(xdotool({"windowsize", window_, std::to_string(width), std::to_string(height)}));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (geometry() != std::pair{width, height} && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(geometry(), (std::pair{width, height}));
  }

  // What the window shows, read from the display, once `wanted` holds.
  template <typename Wanted>
  std::optional<RgbImage> windowWhen(Wanted wanted) {
    const std::string import = testing::findProgram("import");
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string path = (dir_ / ("window-" + std::to_string(captures_++) + ".png")).string();
      RgbImage frame;
      std::string error;
      if (testing::runCapture({import, "-silent", "-window", window_, path}, onDisplay(), 20s) &&
          readPng(path, frame, error) && wanted(frame)) {
        return frame;
      }
      std::this_thread::sleep_for(200ms);
    }
    ADD_FAILURE() << "the window never showed what was wanted";
    return std::nullopt;
  }

  std::string executable_, xdotool_, window_;
  int captures_ = 0;
  mutable int headlessRuns_ = 0;
  std::unique_ptr<testing::VirtualDisplay> display_;
  std::unique_ptr<Child> program_;
  fs::path dir_;
  int shots_ = 0;
};

// A page of white-on-blue text: mostly blue, some light grey, and between
// them only the half-and-half pixels of the columns' shared edges.
bool isTextPage(const PngPicture& shot) {
  const auto counts = colourCounts(shot);
  const int total = shot.width * shot.height;
  const int blue = countOf(counts, kBlue), grey = countOf(counts, kGrey), half = countOf(counts, kHalfGrey);
  return blue + grey + half == total && blue > total * 7 / 10 && grey > total / 200;
}

TEST_F(RealWindow, ShowsThePagesTheMenuAndAPlotAndEndsOnNine) {
  // What the window must show, from the headless front-end given the same keys.
  const auto expectedPage1 = headlessPicture("");
  const auto expectedMenu = headlessPicture("xx");
  const auto expectedPlot = headlessPicture("xx6");
  ASSERT_TRUE(expectedPage1 && expectedMenu && expectedPlot);
  ASSERT_TRUE(isTextPage(*expectedPage1) && isTextPage(*expectedMenu));
  for (const auto* picture : {&*expectedPage1, &*expectedPlot}) {
    EXPECT_EQ(picture->width, 1600);
    EXPECT_EQ(picture->height, 1200);
  }
  {
    const auto counts = colourCounts(*expectedPlot);
    ASSERT_GT(countOf(counts, kMagenta), 100) << "a perspective plot has magenta stalks";
    ASSERT_GT(countOf(counts, kGrey), 100) << "and a white path";
  }

  ASSERT_NO_FATAL_FAILURE(start());
  const auto geometry = xdotool({"getwindowgeometry", window_});
  ASSERT_TRUE(geometry);
  int width = 0, height = 0;
  const std::size_t at = geometry->find("Geometry: ");
  ASSERT_NE(at, std::string::npos) << *geometry;
  ASSERT_EQ(std::sscanf(geometry->c_str() + at, "Geometry: %dx%d", &width, &height), 2) << *geometry;
  // Wider than 4:3, for the readout beside the picture: on this 5:4 display
  // a little lower than three quarters of it.
  EXPECT_GT(width * 3, height * 4 + 3) << *geometry;
  EXPECT_LE(width, 1280);
  EXPECT_GE(height, 600);
  EXPECT_LE(height, 800);

  const auto shows = [](const PngPicture& expected) {
    return [&expected](const PngPicture& shot) { return shot.pixels == expected.pixels; };
  };
  const auto page1 = screenshotWhen(shows(*expectedPage1));
  ASSERT_TRUE(page1);
  EXPECT_EQ(page1->width, 1600);
  EXPECT_EQ(page1->height, 1200);
  key("space");
  key("x");
  ASSERT_TRUE(screenshotWhen(shows(*expectedMenu)));
  // The plot grows at 60 drawings a second; it is finished when it is the
  // headless run's final picture.
  key("6");
  ASSERT_TRUE(screenshotWhen(shows(*expectedPlot)));
  // A key leaves the plot for the same menu; 9 ends the program.
  key("space");
  ASSERT_TRUE(screenshotWhen(shows(*expectedMenu)));
  key("9");
  EXPECT_EQ(program_->wait(15s), std::optional<int>(0)) << output();
}

int count(const RgbImage& frame, int x0, int y0, int x1, int y1, Rgb colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += frame.at(x, y) == colour ? 1 : 0;
  }
  return n;
}
int lit(const RgbImage& frame, int x0, int y0, int x1, int y1) {
  return (x1 - x0) * (y1 - y0) - count(frame, x0, y0, x1, y1, Rgb{0, 0, 0});
}
// The rows of a part of the frame, as [first, last] of each band of rows with lit pixels.
std::vector<std::pair<int, int>> textBands(const RgbImage& frame, int x0, int x1) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < frame.height; ++y) {
    if (lit(frame, x0, y, x1, y + 1) == 0) continue;
    if (!bands.empty() && bands.back().second == y - 1) {
      bands.back().second = y;
    } else {
      bands.emplace_back(y, y);
    }
  }
  return bands;
}
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};

TEST_F(RealWindow, TheReadoutFillsTheSideBarsAndCtrlF6ShowsItWhenThereAreNone) {
  if (testing::findProgram("import").empty()) GTEST_SKIP() << "ImageMagick's import is not installed";
  // A throw that cannot fly: the plot's message is on the screen's last row.
  const auto expectedPlot = headlessPicture("xx6", {"--velocity", "0"});
  ASSERT_TRUE(expectedPlot);
  ASSERT_NO_FATAL_FAILURE(start({"--velocity", "0"}));
  ASSERT_TRUE(screenshotWhen(isTextPage));
  // At the display's corner, so that all of it is on the display.
  ASSERT_TRUE(xdotool({"windowmove", window_, "0", "0"}));
  ASSERT_NO_FATAL_FAILURE(resize(1280, 720));
  key("space");
  key("x");
  key("6");
  // The screenshot is the screen alone: the headless run's picture.
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedPlot->pixels; }));
  // 1280 x 720: the picture is 960 x 720 between bars of 160, the launch
  // values in the left one, the flight and its verdict in the right one.
  const auto bars = windowWhen([&](const RgbImage& f) {
    return f.width == 1280 && f.height == 720 && count(f, 1120, 0, 1280, 720, kYellow) > 50;
  });
  ASSERT_TRUE(bars);
  EXPECT_GT(count(*bars, 0, 0, 160, 720, kGrey), 200);
  EXPECT_EQ(count(*bars, 160, 0, 1120, 720, kYellow), 0) << "nothing over the picture";
  EXPECT_EQ(bars->at(640, 20), kBlue);
  // Its rows: at least 12 pixels, and half the screen's own text row (28.8).
  const auto rows = textBands(*bars, 0, 160);
  ASSERT_GE(rows.size(), 5U);
  EXPECT_GE(rows[1].first - rows[0].first, 15) << "from the top of one line to the next";
  EXPECT_GE(rows[0].second - rows[0].first + 1, 12) << "\"Velocity 0 m/s\", from V to the foot of y";

  // 1024 x 768 has no bars: nothing until Ctrl+F6, then a band above the last row.
  ASSERT_NO_FATAL_FAILURE(resize(1024, 768));
  // The window once it has settled at the new size: the same picture twice
  // in a row, the plot's blue at the top.
  std::optional<RgbImage> previous;
  const auto plain = windowWhen([&](const RgbImage& f) {
    const bool settled = f.width == 1024 && f.height == 768 && f.at(512, 20) == kBlue && previous &&
                         previous->pixels == f.pixels;
    previous = f;
    return settled;
  });
  ASSERT_TRUE(plain);
  EXPECT_EQ(count(*plain, 0, 0, 1024, 768, kYellow), 0);
  key("ctrl+F6");
  const auto overlay = windowWhen([&](const RgbImage& f) {
    return f.width == 1024 && count(f, 0, 600, 1024, 768, kYellow) > 50;
  });
  ASSERT_TRUE(overlay);
  EXPECT_EQ(count(*overlay, 0, 0, 1024, 500, kYellow), 0) << "only over the bottom of the picture";
  // The screen's last text row (from 768 * 24 / 25) is as it was, its message readable.
  EXPECT_GT(count(*plain, 0, 738, 1024, 768, kGrey), 100) << "the plot's message is there";
  for (int y = 738; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(overlay->at(x, y), plain->at(x, y)) << x << ", " << y;
  }
  key("ctrl+F6");
  EXPECT_TRUE(windowWhen([&](const RgbImage& f) { return f.width == 1024 && f.pixels == plain->pixels; }));
  key("space");
  key("9");
  EXPECT_EQ(program_->wait(15s), std::optional<int>(0)) << output();
}

// The 3D view: a light scene over most of the window, where the program's
// picture is blue, black or magenta.
bool showsStudyView(const RgbImage& frame) {
  int light = 0;
  for (const Rgb& p : frame.pixels) light += p.r > 235 && p.g > 235 && p.b > 230 ? 1 : 0;
  return light > static_cast<int>(frame.pixels.size()) / 2;
}

TEST_F(RealWindow, CtrlF7ShowsThe3DViewADragTurnsItAndClosingGivesBackThePictureExactly) {
  if (testing::findProgram("import").empty()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const auto expectedPlot = headlessPicture("xx6");
  ASSERT_TRUE(expectedPlot);
  ASSERT_NO_FATAL_FAILURE(start({"--speed", "instant"}));
  ASSERT_TRUE(screenshotWhen(isTextPage));
  key("space");
  key("x");
  key("6");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedPlot->pixels; }));
  // The screenshot's note gone, the window settled: the same frame twice in a row.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  std::optional<RgbImage> previous;
  const auto before = windowWhen([&](const RgbImage& f) {
    const bool settled = previous && previous->pixels == f.pixels && !showsStudyView(f);
    previous = f;
    return settled;
  });
  ASSERT_TRUE(before);

  key("ctrl+F7");
  const auto opened = windowWhen([&](const RgbImage& f) { return f.width == before->width && showsStudyView(f); });
  ASSERT_TRUE(opened);
  // A left drag across the view turns it.
  ASSERT_TRUE(xdotool({"mousemove", "--window", window_, "300", "300", "mousedown", "1", "mousemove", "--window",
                       window_, "420", "360", "mouseup", "1"}));
  const auto turned = windowWhen([&](const RgbImage& f) { return showsStudyView(f) && f.pixels != opened->pixels; });
  ASSERT_TRUE(turned);
  // Key 1, the top view, changes it again.
  key("1");
  EXPECT_TRUE(windowWhen([&](const RgbImage& f) { return showsStudyView(f) && f.pixels != turned->pixels; }));

  key("ctrl+F7");
  EXPECT_TRUE(windowWhen([&](const RgbImage& f) { return f.pixels == before->pixels; })) << "byte for byte";
  key("space");
  key("9");
  EXPECT_EQ(program_->wait(15s), std::optional<int>(0)) << output();
}

TEST_F(RealWindow, AGrowingPlotStandsStillWhileThe3DViewIsOpenAndGetsNoKeyFromIt) {
  const auto expectedMenu = headlessPicture("xx");
  const auto expectedPlot = headlessPicture("xx6");
  ASSERT_TRUE(expectedMenu && expectedPlot);
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(screenshotWhen(isTextPage));
  key("space");
  key("x");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedMenu->pixels; }));
  // The plot grows for about two seconds: open the view once it has begun.
  key("6");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels != expectedMenu->pixels; }));
  key("ctrl+F7");
  // Screenshots are of the program's screen, the view open or not.
  std::this_thread::sleep_for(300ms);
  const auto first = screenshot();
  std::this_thread::sleep_for(1500ms);
  const auto later = screenshot();
  ASSERT_TRUE(first && later);
  EXPECT_TRUE(first->pixels == later->pixels) << "the plot does not grow";
  EXPECT_FALSE(first->pixels == expectedPlot->pixels) << "it was stopped part-way";
  EXPECT_FALSE(first->pixels == expectedMenu->pixels);
  // A key that would end the flight, typed in the view, is not the program's:
  // closed, the plot goes on to its end.
  key("x");
  key("ctrl+F7");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedPlot->pixels; }));
  key("space");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedMenu->pixels; }));
}

// A display of 1920 x 1080 with no window manager, as a new user's first start.
class RealWindowFullHd : public RealWindow {
 protected:
  std::string screenSize() const override { return "1920x1080"; }
};

TEST_F(RealWindowFullHd, TheFirstWindowIsWideAndItsBarsHoldTheReadout) {
  if (testing::findProgram("import").empty()) GTEST_SKIP() << "ImageMagick's import is not installed";
  const auto expectedPlot = headlessPicture("xx6");
  ASSERT_TRUE(expectedPlot);
  ASSERT_NO_FATAL_FAILURE(start());
  const auto [width, height] = geometry();
  EXPECT_GT(width * 3, height * 4 + 3) << width << " x " << height;
  EXPECT_LE(width, 1920);
  EXPECT_LE(height, 1080);
  ASSERT_TRUE(screenshotWhen(isTextPage));
  key("space");
  key("x");
  key("6");
  ASSERT_TRUE(screenshotWhen([&](const PngPicture& shot) { return shot.pixels == expectedPlot->pixels; }));
  const int bar = (width - (height * 4 + 1) / 3) / 2;
  const auto frame = windowWhen([&](const RgbImage& f) {
    return f.width == width && count(f, width - bar, 0, width, height, kYellow) > 50;
  });
  ASSERT_TRUE(frame);
  EXPECT_GT(count(*frame, 0, 0, bar, height, kGrey), 200) << "the launch values on the left";
  EXPECT_GT(count(*frame, width - bar, 0, width, height, kGrey), 200) << "the flight's figures on the right";
  EXPECT_EQ(count(*frame, bar, 0, width - bar, height, kYellow), 0) << "nothing over the picture";
  const auto rows = textBands(*frame, 0, bar);
  ASSERT_GE(rows.size(), 5U);
  EXPECT_GE((rows[1].first - rows[0].first) * 50, height) << "half the screen's text row at least";
  key("space");
  key("9");
  EXPECT_EQ(program_->wait(15s), std::optional<int>(0)) << output();
}

// The same 20 keys at once as the terminal's and the page's tests give
// (TerminalEndToEnd and text.test.mjs): typed while the program is stopped,
// so that X holds them all for the window when it reads again. "1" opens the
// velocity's entry and 14 digits follow it; the last five find the keyboard
// buffer full and are dropped, as the headless front-end shows after the
// first 15 alone.
TEST_F(RealWindow, KeysAtOnceFillTheKeyboardBuffer) {
  const auto expectedMenu = headlessPicture("xx");
  const auto expectedEntry = headlessPicture("xx123456789012345");
  ASSERT_TRUE(expectedMenu && expectedEntry);
  const auto shows = [](const PngPicture& expected) {
    return [&expected](const PngPicture& shot) { return shot.pixels == expected.pixels; };
  };
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(screenshotWhen(isTextPage));
  key("x");
  key("x");
  ASSERT_TRUE(screenshotWhen(shows(*expectedMenu)));
  program_->signal(SIGSTOP);
  ASSERT_TRUE(testing::stoppedSoon(program_->pid()));
  ASSERT_TRUE(xdotool({"type", "--delay", "0", "12345678901234567890"}));
  program_->signal(SIGCONT);
  // The cursor blinks: a screenshot in its shown phase is the headless picture.
  ASSERT_TRUE(screenshotWhen(shows(*expectedEntry)));
}

TEST_F(RealWindow, StopSignalsCloseTheWindowAndEndWith128PlusTheSignal) {
  // Each one the program ends on: it shuts the window itself, then exits.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                           SIGPWR, SIGSYS, SIGTRAP, SIGSTKFLT, SIGIO, SIGRTMIN + 2, SIGRTMAX}) {
    SCOPED_TRACE(signal);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(screenshotWhen(isTextPage));
    program_->signal(signal);
    EXPECT_EQ(program_->wait(15s), std::optional<int>(128 + signal)) << output();
    EXPECT_FALSE(program_->killed());
    EXPECT_FALSE(xdotool({"search", "--name", "^boomerang$"})) << "the window has gone";
    program_.reset();
  }
}

TEST_F(RealWindow, AltEnterCoversTheDisplayWithoutAWindowManagerAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(screenshotWhen(isTextPage));
  const auto becomes = [&](std::pair<int, int> wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (geometry() != wanted && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
    return geometry() == wanted;
  };
  const std::pair<int, int> windowed = geometry();
  ASSERT_GT(windowed.second, 0);
  key("alt+Return");
  EXPECT_TRUE(becomes({1280, 1024})) << "the virtual display's size";
  // The picture is drawn for the size the window has: its last rows are there.
  const std::string import = testing::findProgram("import");
  if (!import.empty()) {
    const std::string path = (dir_ / "root.png").string();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(xdotool({"key", "ctrl+F5"}));  // any event: the frame is up to date
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(testing::runCapture({import, "-window", "root", path}, onDisplay(), 20s));
    RgbImage root;
    std::string error;
    ASSERT_TRUE(readPng(path, root, error)) << error;
    // 1280 x 960 at row 32: its last row is row 991, then black.
    EXPECT_EQ(root.at(640, 985), kBlue);
    EXPECT_EQ(root.at(640, 1000), (Rgb{0, 0, 0}));
  }
  key("alt+Return");
  EXPECT_TRUE(becomes(windowed));
  ASSERT_TRUE(screenshotWhen(isTextPage));
}

}  // namespace
}  // namespace boomerang
