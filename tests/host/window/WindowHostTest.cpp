// The window host under SDL's dummy video driver: the keyboard buffer,
// the window's own keys, closing the window, and the program run through it.
#include "host/window/WindowHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "FrameMeasure.h"
#include "app/Program.h"
#include "app/Readout.h"
#include "console/Console.h"
#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"
#include "host/common/RgbImage.h"
#include "host/headless/HeadlessHost.h"
#include "host/window/EndNotice.h"
#include "host/window/WindowFrontEnd.h"
#include "support/FinalReport.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

// Runs a WindowHost on SDL's dummy video driver, pushes key and window events into SDL's queue,
// and checks the keys the host passes on, its messages on stderr and the pixels it draws. The host
// takes events inside its own calls, so a resize or a host key is followed by pollKey() even where
// no key is expected. Headless runs supply the displays to present, and frames read back before
// and after a step are compared. Each test has its own host and screenshot folder; the two
// front-end tests at the end use neither and set SDL's environment themselves.
class DummyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the host opens, because SDL picks its drivers from these variables when it
    // initialises.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder. It is emptied first because the screenshot tests expect numbering to start at 001.
    dir_ = fs::temp_directory_path() / ("boomerang-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    HostOptions options;
    options.instant = true;
    options.screenshotDir = dir_.string();
    std::string error;
    host_ = WindowHost::open(options, error);
    // A failure here skips the test's body, but TearDown() still runs, with host_ empty.
    ASSERT_TRUE(host_) << error;
    // Opening a window queues events of its own; they are dropped so that a test starts with just
    // what it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The host goes before SDL_Quit(), so that its window and renderer are released while SDL is
    // still running.
    host_.reset();
    SDL_Quit();
    fs::remove_all(dir_);
  }

  // One event may carry several characters; "12" reaches the program as two keys.
  static void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  // Sends the key press alone, without the typed text that SDL adds for a printable key on a real
  // keyboard. Characters therefore go through type(), and this serves keys such as arrows, Enter
  // and function keys.
  static void press(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  static void closeWindow() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }

  fs::path dir_;
  std::unique_ptr<WindowHost> host_;
};

TEST_F(DummyWindow, KeysWaitInTheBufferInTypingOrder) {
  type("12");
  press(SDL_SCANCODE_LEFT);
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(host_->pollKey(), "1");
  EXPECT_EQ(host_->pollKey(), "2");
  // A key without a character is two bytes, a zero and the PC's scan code, here 75 for Left. It is
  // built from a list because a string literal would end at the zero.
  EXPECT_EQ(host_->pollKey(), (KeyString{'\0', 75}));
  EXPECT_EQ(host_->waitKey(), "\r");
  // An empty string means that no key is waiting.
  EXPECT_EQ(host_->pollKey(), "");
}

TEST_F(DummyWindow, TheBufferHoldsFifteenKeysLikeThePcs) {
  // All twenty are queued before the first poll, so the host meets them with nothing yet taken
  // out: fifteen fit and five are lost.
  for (int i = 0; i < 20; ++i) type(i < 10 ? "a" : "b");
  int keys = 0;
  while (!host_->pollKey().empty()) ++keys;
  EXPECT_EQ(keys, 15);
}

TEST_F(DummyWindow, ScreenshotKeysSaveAFileAndAreNoKeysForTheProgram) {
  Display display;
  // Something has to be on the window first, as the screenshots below save the picture last
  // presented.
  host_->present(display);
  type("a");
  press(SDL_SCANCODE_PRINTSCREEN);
  press(SDL_SCANCODE_F5, KMOD_LCTRL);
  type("b");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(host_->pollKey(), "a");
  EXPECT_EQ(host_->pollKey(), "b");
  EXPECT_EQ(host_->pollKey(), "");
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Looks for the line within the output, so other messages do not matter. The second file being
  // 002 shows that a later screenshot does not overwrite an earlier one.
  EXPECT_NE(said.find("saved screenshot to " + (dir_ / "boomerang-001.png").string() + "\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("saved screenshot to " + (dir_ / "boomerang-002.png").string() + "\n"), std::string::npos)
      << said;
}

TEST_F(DummyWindow, ClosingTheWindowEndsTheProgramCleanly) {
  type(" ");
  closeWindow();
  const ProgramOutcome outcome = runProgram(*host_);
  // Closing the window is an ending of its own kind, neither Normal nor a fault, yet its exit
  // status is 0.
  EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(outcome.exitStatus(), 0);
  // Whatever asks for keys after that is told again that the window is gone.
  EXPECT_THROW(host_->waitKey(), ProgramEnd);
}

TEST_F(DummyWindow, TheProgramRunsAFlightAndEndsOnNine) {
  // Both instruction pages, a perspective flight, a key back to the menu, 9.
  for (const char* key : {" ", " ", "6", " ", "9"}) type(key);
  // The whole run is queued beforehand, because nobody types while the program runs; with a key
  // too few it would wait for ever.
  const ProgramOutcome outcome = runProgram(*host_);
  EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::Normal);
  EXPECT_EQ(outcome.exitStatus(), 0);
}

TEST_F(DummyWindow, AFaultReportStaysUntilAKeyAndGoesToStderr) {
  ProgramOutcome fault;
  fault.kind = ProgramOutcome::Kind::Fault;
  fault.fault = FaultKind::Overflow;
  fault.report = "Overflow at address 2B00:0010";
  ::testing::internal::CaptureStderr();
  // programEnded() waits for a key before it returns, so one has to be queued before the call. The
  // second call is released by the window closing instead.
  type("x");
  host_->programEnded(Display{}, fault);
  closeWindow();
  host_->programEnded(Display{}, fault);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Compared whole: each call writes the report once, with a newline, and nothing besides.
  EXPECT_EQ(said, "Overflow at address 2B00:0010\nOverflow at address 2B00:0010\n");
  EXPECT_EQ(fault.exitStatus(), 1);
}

// The display at the end of a headless run of the keys.
Display displayAfter(const char* keys) {
  // In the scripts used here the two leading spaces turn the instruction pages, then 6 draws the
  // perspective plot and 7 the four views. None ends with 9, so what is left at the end is the
  // plot or the menu.
  ParsedKeyScript script = parseKeyScript(keys);
  HeadlessHost host(std::move(script.keys));
  runProgram(host);
  return host.finalDisplay();
}

TEST_F(DummyWindow, TheFourViewDividerShowsAtEveryWindowSize) {
  const Display fourView = displayAfter("  7");
  ASSERT_EQ(fourView.screenKind, ScreenKind::Graphics);
  const RgbImage screen = renderDisplay(fourView);
  // The dividers cross at (160, 100); beside them, at (4, 100) and (160, 196), nothing else is drawn.
  const Rgb ink = screen.at(4, 100), background = screen.at(4, 90);
  // The strengths below are measured between these two colours, so they would mean nothing if the
  // colours were equal.
  ASSERT_FALSE(ink == background);
  ASSERT_TRUE(screen.at(160, 196) == ink && screen.at(156, 196) == background);
  // The sizes scale the 320 by 200 screen very differently: 1280 x 720 gives a 960 x 720 picture,
  // 3 times across and 3.6 down, while 700 x 300 gives 400 x 300, just 1.25 and 1.5.
  for (const auto& [width, height] : {std::pair{1067, 800}, {1280, 720}, {1920, 1080}, {700, 300}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    SDL_SetWindowSize(host_->window(), width, height);
    host_->pollKey();  // takes the size change
    host_->present(fourView);
    const RgbImage frame = testing::readFrame(host_->renderer());
    // Confirms that the new size has taken effect; otherwise each round would measure the same
    // frame.
    ASSERT_EQ(frame.width, width);
    const PictureRect r = fourByThreeRect(width, height);
    // `at` is the frame column or row to read along, `index` the screen line looked for and `size`
    // the number of such lines on that axis.
    const auto strongest = [&](bool vertical, int at, int index, int size) {
      return testing::measureStroke(frame, r, vertical, at, index, size, background, ink).peak;
    };
    // The row divider, read down the frame column at screen column 4; the
    // column divider, read along the frame row at screen row 196. Where the
    // smooth step scales by less than 2 a one-pixel line never shows at full
    // strength, but clearly.
    EXPECT_GE(strongest(true, r.x + (2 * 4 + 1) * r.width / 640, 100, 200), 0.6);
    // The position is the middle of a screen pixel: row 196 of 200 lies at (2 * 196 + 1) / 400 of
    // the height, which in a 720-pixel picture is 707.
    EXPECT_GE(strongest(false, r.y + (2 * 196 + 1) * r.height / 400, 160, 320), 0.6);
  }
}

TEST_F(DummyWindow, AfterABreakTheWindowSaysHowToQuit) {
  ProgramOutcome end;
  end.kind = ProgramOutcome::Kind::Break;
  end.report = "*Break*";
  Display display;
  TextScreen(display).setWidth(80);
  SDL_SetWindowSize(host_->window(), 800, 600);
  host_->pollKey();
  // Queued so that programEnded() returns; the title and the notice are still there to be read
  // afterwards.
  type("x");
  ::testing::internal::CaptureStderr();
  host_->programEnded(display, end);
  ::testing::internal::GetCapturedStderr();
  EXPECT_STREQ(SDL_GetWindowTitle(host_->window()), kEndedTitle);
  // The notice is the host's, on the bottom text row of the picture.
  RgbImage expected = renderDisplay(display);
  drawEndNotice(expected);
  const RgbImage frame = testing::readFrame(host_->renderer());
  const PictureRect r = fourByThreeRect(frame.width, frame.height);
  int grey = 0, dark = 0;
  for (int x = r.x; x < r.x + r.width; ++x) {
    // A pixel row close to the bottom edge: for a height of 600 it is 593, inside the last of the
    // text rows. Grey is the notice's ground and black its letters.
    const Rgb p = frame.at(x, r.y + r.height - 1 - r.height / 100);
    if (p == kPcColours[7]) ++grey;
    if (p == kPcColours[0]) ++dark;
  }
  EXPECT_GT(grey, r.width / 2);
  EXPECT_GT(dark, 0);
  EXPECT_TRUE(frame.at(r.x + r.width / 2, r.y + r.height / 2) == kPcColours[0]) << "the screen itself is as it was";
  EXPECT_NE(std::string(endNoticeText(640)).find("close the window"), std::string::npos);
}

using testing::finalReport;

// Pixels of `frame` inside `r` that are not black.
int litPixels(const RgbImage& frame, const PictureRect& r) {
  int lit = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) lit += frame.at(x, y) == kPcColours[0] ? 0 : 1;
  }
  return lit;
}

// The part of `frame` inside `r`.
RgbImage cut(const RgbImage& frame, const PictureRect& r) {
  // The width is widened before the multiplication, so the product is not worked out as an int.
  // The rectangle has to lie inside the frame, as nothing clips it.
  RgbImage part{r.width, r.height, std::vector<Rgb>(static_cast<std::size_t>(r.width) * r.height)};
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) part.at(x, y) = frame.at(r.x + x, r.y + y);
  }
  return part;
}

TEST_F(DummyWindow, TheReadoutFillsTheSideBarsAndLeavesThePictureAsItIs) {
  const Display plot = displayAfter("  6");
  SDL_SetWindowSize(host_->window(), 1280, 720);
  host_->pollKey();
  host_->present(plot);
  const RgbImage without = testing::readFrame(host_->renderer());
  ASSERT_EQ(without.width, 1280);
  // There is room beside the picture, but no flight has been reported yet, so there is nothing to
  // show.
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::None);

  host_->flightReport(finalReport(FlightParameters{}));
  host_->present(plot);
  const RgbImage with = testing::readFrame(host_->renderer());
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::Bars);
  // Worked out by hand: 720 * 4 / 3 = 960 for the picture, which leaves (1280 - 960) / 2 = 160 on
  // each side, and the right bar starts at 160 + 960 = 1120.
  const PictureRect picture{160, 0, 960, 720}, left{0, 0, 160, 720}, right{1120, 0, 160, 720};
  EXPECT_TRUE(cut(with, picture).pixels == cut(without, picture).pixels) << "the picture is the screen alone";
  EXPECT_EQ(litPixels(without, left) + litPixels(without, right), 0);
  EXPECT_GT(litPixels(with, left), 200);  // the five launch values
  int verdict = 0;
  for (const Rgb& p : cut(with, right).pixels) verdict += p == kPcColours[14] ? 1 : 0;
  EXPECT_GT(verdict, 50);  // the verdict, in its own colour
  // Ctrl+F6 asks for the overlay, which is not needed while the bars have room.
  press(SDL_SCANCODE_F6, KMOD_LCTRL);
  EXPECT_EQ(host_->pollKey(), "");
  host_->present(plot);
  EXPECT_TRUE(testing::readFrame(host_->renderer()).pixels == with.pixels);
  // Screenshots stay the screen alone.
  ::testing::internal::CaptureStderr();
  press(SDL_SCANCODE_F5, KMOD_LCTRL);
  host_->pollKey();
  ::testing::internal::GetCapturedStderr();
  RgbImage shot;
  std::string error;
  ASSERT_TRUE(readPng((dir_ / "boomerang-001.png").string(), shot, error)) << error;
  // Compared with the screen rendered afresh, so the saved file can hold neither the bars nor the
  // readout that the window shows at that moment.
  EXPECT_TRUE(shot.pixels == displayPicture(renderDisplay(plot)).pixels);
}

TEST_F(DummyWindow, WithoutRoomCtrlF6ShowsAndHidesTheReadoutOverThePicture) {
  const Display plot = displayAfter("  6");
  // Exactly 4:3, so the picture fills the window and leaves no bars for the readout.
  SDL_SetWindowSize(host_->window(), 1024, 768);
  host_->pollKey();
  host_->flightReport(finalReport(FlightParameters{}));
  host_->present(plot);
  const RgbImage plain = testing::readFrame(host_->renderer());
  ASSERT_EQ(plain.width, 1024);
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::None);
  // Only the hint that names the key, in a corner where the screen is blank.
  const ReadoutDrawing hint = host_->readoutDrawing();
  // The box and the run are read just below, so the test stops here if there is no hint.
  ASSERT_EQ(hint.note, ReadoutDrawing::Note::Corner);
  ASSERT_EQ(hint.runs.size(), 1U);
  EXPECT_EQ(hint.runs[0].text, std::string(kReadoutKeyName) + ": readout, " + kStudyKeyName + ": 3D view");
  const PictureRect corner = hint.boxes.at(0).rect;

  press(SDL_SCANCODE_F6, KMOD_LCTRL);
  EXPECT_EQ(host_->pollKey(), "") << "the host's key is no key for the program";
  // There is no present() after the key: the host repaints the last display itself while it
  // handles Ctrl+F6 in pollKey().
  const RgbImage shown = testing::readFrame(host_->renderer());
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::Overlay);
  EXPECT_EQ(host_->readoutDrawing().note, ReadoutDrawing::Note::None) << "the hint goes with it";
  // Over the bottom of the picture only, above its last text row: the top
  // stays (but for the hint's corner), the rows above the last one change.
  const PictureRect top{0, 0, corner.x, 600}, bottom{0, 680, 1024, 57}, lastRow{0, 738, 1024, 30};
  // The rectangles follow the 25 text rows: the last one starts at 768 * 24 / 25, about 738, so
  // `bottom` ends at 737. `top` stops at the hint's left edge, since the hint disappears there.
  EXPECT_TRUE(cut(shown, top).pixels == cut(plain, top).pixels);
  EXPECT_FALSE(cut(shown, bottom).pixels == cut(plain, bottom).pixels);
  EXPECT_TRUE(cut(shown, lastRow).pixels == cut(plain, lastRow).pixels);

  press(SDL_SCANCODE_F6, KMOD_LCTRL);
  host_->pollKey();
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::None);
  // `plain` was read with the hint on it, so equality also shows that the hint has come back.
  EXPECT_TRUE(testing::readFrame(host_->renderer()).pixels == plain.pixels);
}

TEST_F(DummyWindow, CtrlF7HoldsTheProgramsCallsWhileTheViewIsOpenAndTakesNoKeyOfIt) {
  // The window hears a session's run: two throws, and a plot left on the screen.
  ParsedKeyScript script = parseKeyScript("xx6x115.5<Enter>6");
  // Two keys for the pages, 6 for the first flight, a key back to the menu, 1 and 15.5 for a new
  // velocity, then 6 again. The session runs headless, while the window host is passed along to
  // hear its flights.
  HeadlessHost session(std::move(script.keys));
  runProgram(session, *host_);
  const StudyThrows throws = host_->studyThrows();
  ASSERT_EQ(throws.entries().size(), 2U);
  EXPECT_EQ(throws.entries().back().flight.parameters.velocity, Single(15.5F));
  // One more state than steps, because the state at the launch is kept too.
  EXPECT_EQ(throws.entries().back().flight.states.size(), throws.entries().back().flight.summary.steps + 1U);
  host_->present(session.finalDisplay());
  const RgbImage before = testing::readFrame(host_->renderer());

  // Opened, it takes what would be the program's keys; closed from elsewhere a while later.
  press(SDL_SCANCODE_F7, KMOD_LCTRL);
  // Queued behind Ctrl+F7, so the view is open when these are taken. None of them may turn up in
  // the program's polls afterwards.
  type("a");
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_F1);
  const auto start = std::chrono::steady_clock::now();
  // The main thread is held inside pollKey() while the view is open, so the closing key has to
  // come from another thread; SDL_PushEvent() may be called from any thread.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    press(SDL_SCANCODE_F7, KMOD_LCTRL);
    type("b");
  });
  EXPECT_EQ(host_->pollKey(), "");
  // Taken before the join, so it is the time the poll itself was held. `start` was read before the
  // thread began, so its 300 ms pause lies wholly inside.
  const auto held = std::chrono::steady_clock::now() - start;
  // Joined before the next poll, so that the "b" is certain to be in the queue.
  closer.join();
  EXPECT_GE(held, std::chrono::milliseconds(300)) << "the program's poll waits while the view is open";
  EXPECT_EQ(host_->studyView(), nullptr);
  EXPECT_EQ(host_->pollKey(), "b") << "after it, keys are the program's again";
  EXPECT_EQ(host_->pollKey(), "");
  EXPECT_TRUE(testing::readFrame(host_->renderer()).pixels == before.pixels) << "the picture as it was";
  EXPECT_EQ(host_->readoutPlace(), ReadoutDrawing::Place::Bars);
}

TEST_F(DummyWindow, BackAtTheMenuTheReadoutShowsTheMenusValuesOverTheLastThrowsFigures) {
  const Display menu = displayAfter("  ");
  SDL_SetWindowSize(host_->window(), 1422, 800);
  host_->pollKey();
  const FlightReport flown = finalReport(FlightParameters{});
  host_->flightReport(flown);
  // In the order velocity, aim, tilt, lay-down, view. The velocity alone differs from the flown
  // throw's 32, which is what tells the two sources apart.
  const std::array<Single, 5> changed{Single(40.0f), Single(15.0f), Single(10.0f), Single(7.0f), Single(30.0f)};
  // Sent after the report, as when the program returns to the menu: the launch values are replaced
  // and the flight's figures stay.
  host_->menuValues(changed);
  host_->present(menu);
  const ReadoutText& shown = host_->readout();
  ASSERT_FALSE(shown.launch.empty());
  EXPECT_EQ(shown.launch[0], "Velocity 40 m/s") << "the menu's value, not the last throw's";
  EXPECT_EQ(shown.heading, std::optional<std::string>("Last throw: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0, view 30\u00b0"));
  EXPECT_EQ(shown.flight, readoutText(flown).flight);
  EXPECT_EQ(shown.verdict, flown.verdict);
  // Drawn: the values on the left, the heading in its own colour over the figures on the right.
  const ReadoutDrawing& drawing = host_->readoutDrawing();
  ASSERT_EQ(drawing.place, ReadoutDrawing::Place::Bars);
  const PictureRect picture = fourByThreeRect(1422, 800);
  int headingTop = -1, figuresTop = -1;
  for (const ReadoutRun& run : drawing.runs) {
    if (run.text == "Velocity 40 m/s") {
      EXPECT_LT(run.x, picture.x);
    }
    // The heading may take several runs when it wraps in the narrow bar, so the first one's height
    // is kept. Both heights start at -1, which lets the checks below notice a missing line.
    if (run.ink == kReadoutHeadingInk && headingTop < 0) headingTop = run.y;
    if (run.text.rfind("Flight time", 0) == 0) figuresTop = run.y;
  }
  EXPECT_GE(headingTop, 0);
  EXPECT_GT(figuresTop, headingTop);
  const RgbImage frame = testing::readFrame(host_->renderer());
  int heading = 0;
  // The right bar is taken to be as wide as the left one, which is picture.x.
  for (const Rgb& p : cut(frame, {picture.x + picture.width, 0, picture.x, 800}).pixels) heading += p == kReadoutHeadingInk;
  EXPECT_GT(heading, 50);
  // The next flight's report is the flight's own again.
  std::vector<FlightState> path;
  flyThrow(FlightParameters{}, PlotMode::Perspective, &path);
  FlightReadout next(FlightParameters{}, PlotMode::Perspective, path.front());
  // One step into a new flight is enough: the first report drops the heading and puts the launch
  // values back to the flight's own 32 m/s.
  host_->flightReport(next.reached(path[1]));
  EXPECT_FALSE(host_->readout().heading);
  EXPECT_EQ(host_->readout().launch[0], "Velocity 32 m/s");
}

TEST_F(DummyWindow, AScreenshotSaysBrieflyBesideThePictureWhereItWasSaved) {
  const Display plot = displayAfter("  6");
  SDL_SetWindowSize(host_->window(), 1422, 800);
  host_->pollKey();
  host_->flightReport(finalReport(FlightParameters{}));
  host_->present(plot);
  const RgbImage before = testing::readFrame(host_->renderer());
  ::testing::internal::CaptureStderr();
  press(SDL_SCANCODE_F5, KMOD_LCTRL);
  host_->pollKey();
  ::testing::internal::GetCapturedStderr();
  // Asks the host's current drawing each time it is called, so it can be used both for the note's
  // appearing and for its going.
  const auto saying = [&] {
    for (const ReadoutRun& run : host_->readoutDrawing().runs) {
      if (run.text.find("boomerang-001.png") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(saying());
  // Outside means beside the picture, where a window of this shape has bars; the corner over the
  // picture is for windows without them.
  EXPECT_EQ(host_->readoutDrawing().note, ReadoutDrawing::Note::Outside);
  const PictureRect picture = fourByThreeRect(1422, 800);
  const RgbImage with = testing::readFrame(host_->renderer());
  EXPECT_TRUE(cut(with, picture).pixels == cut(before, picture).pixels) << "outside the picture";
  EXPECT_FALSE(with.pixels == before.pixels);
  // A few seconds later it has gone, by itself.
  const auto start = std::chrono::steady_clock::now();
  // The host takes the note away during a poll, so polling has to go on. The six seconds bound the
  // wait if it stays.
  while (saying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
    SDL_Delay(100);
    host_->pollKey();
  }
  EXPECT_FALSE(saying());
  // `start` was read a little after the note appeared, as frames were read in between, so up to
  // 200 ms less than the full time is accepted.
  EXPECT_GE(std::chrono::steady_clock::now() - start, WindowHost::kNoteTime - std::chrono::milliseconds(200));
  EXPECT_TRUE(testing::readFrame(host_->renderer()).pixels == before.pixels);
}

TEST(WindowFrontEnd, WithoutADisplayIsUnavailableWithOneMessage) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Replaces the dummy driver that the fixture's tests leave in the environment when they run in
  // the same process. With X11 demanded and no display named, opening has to fail.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runWindowFrontEnd(HostOptions{}), kFrontEndUnavailable);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Counting newlines holds the message to a single line, so SDL's own error may not add a second
  // one.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("boomerang: cannot open a window", 0), 0U) << said;
}

TEST(WindowFrontEnd, AnUnreachableDisplayIsUnavailableRatherThanAnInvisibleWindow) {
  // SDL would fall back to a driver that shows nothing and waits for ever.
  setenv("DISPLAY", ":4242", 1);
  unsetenv("WAYLAND_DISPLAY");
  // Left unset so that SDL chooses for itself, which is the case where it could fall back to
  // another driver. A driver named here would rule that out.
  unsetenv("SDL_VIDEODRIVER");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runWindowFrontEnd(HostOptions{}), kFrontEndUnavailable);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("boomerang: cannot open a window"), std::string::npos) << said;
}

}  // namespace
}  // namespace boomerang
