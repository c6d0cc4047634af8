// The window host under SDL's dummy video driver: the keyboard buffer,
// the window's own keys, closing the window, and the program run through it.
#include "host/window/WindowHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/Program.h"
#include "host/window/WindowFrontEnd.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

class DummyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("boomerang-window-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    HostOptions options;
    options.instant = true;
    options.screenshotDir = dir_.string();
    std::string error;
    host_ = WindowHost::open(options, error);
    ASSERT_TRUE(host_) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    host_.reset();
    SDL_Quit();
    fs::remove_all(dir_);
  }

  static void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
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
  EXPECT_EQ(host_->pollKey(), (KeyString{'\0', 75}));
  EXPECT_EQ(host_->waitKey(), "\r");
  EXPECT_EQ(host_->pollKey(), "");
}

TEST_F(DummyWindow, TheBufferHoldsFifteenKeysLikeThePcs) {
  for (int i = 0; i < 20; ++i) type(i < 10 ? "a" : "b");
  int keys = 0;
  while (!host_->pollKey().empty()) ++keys;
  EXPECT_EQ(keys, 15);
}

TEST_F(DummyWindow, ScreenshotKeysSaveAFileAndAreNoKeysForTheProgram) {
  Display display;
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
  EXPECT_NE(said.find("saved screenshot to " + (dir_ / "boomerang-001.png").string() + "\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("saved screenshot to " + (dir_ / "boomerang-002.png").string() + "\n"), std::string::npos)
      << said;
}

TEST_F(DummyWindow, ClosingTheWindowEndsTheProgramCleanly) {
  type(" ");
  closeWindow();
  const ProgramOutcome outcome = runProgram(*host_);
  EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(outcome.exitStatus(), 0);
  // Whatever asks for keys after that is told again that the window is gone.
  EXPECT_THROW(host_->waitKey(), ProgramEnd);
}

TEST_F(DummyWindow, TheProgramRunsAFlightAndEndsOnNine) {
  // Both instruction pages, a perspective flight, a key back to the menu, 9.
  for (const char* key : {" ", " ", "6", " ", "9"}) type(key);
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
  type("x");
  host_->programEnded(Display{}, fault);
  closeWindow();
  host_->programEnded(Display{}, fault);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Overflow at address 2B00:0010\nOverflow at address 2B00:0010\n");
  EXPECT_EQ(fault.exitStatus(), 1);
}

TEST(WindowFrontEnd, WithoutADisplayIsUnavailableWithOneMessage) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runWindowFrontEnd(HostOptions{}), kFrontEndUnavailable);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("boomerang: cannot open a window", 0), 0U) << said;
}

TEST(WindowFrontEnd, AnUnreachableDisplayIsUnavailableRatherThanAnInvisibleWindow) {
  // SDL would fall back to a driver that shows nothing and waits for ever.
  setenv("DISPLAY", ":4242", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runWindowFrontEnd(HostOptions{}), kFrontEndUnavailable);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("boomerang: cannot open a window"), std::string::npos) << said;
}

}  // namespace
}  // namespace boomerang
