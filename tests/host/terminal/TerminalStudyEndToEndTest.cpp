// The study view end to end: the built program in a private tmux server, the
// view opened by its host key over the program's screen and closed again.
#include <gtest/gtest.h>

#include <string>

#include "TmuxSession.h"

namespace boomerang {
namespace {

#ifdef BOOMERANG_EXECUTABLE

using namespace tmux_test;

// Whether the screen holds braille patterns (U+2800 to U+28FF: E2 A0 80 to E2 A3 BF).
bool hasBraille(const std::string& screen) {
  for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
    const auto second = static_cast<unsigned char>(screen[i + 1]);
    if (static_cast<unsigned char>(screen[i]) == 0xE2 && second >= 0xA0 && second <= 0xA3) return true;
  }
  return false;
}

class TerminalStudyEndToEnd : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The menu's screen is text alone, so that the view's braille is its own.
TEST_P(TerminalStudyEndToEnd, OpensOverTheProgramTurnsAndGivesTheScreenBack) {
  TmuxSession tmux(100, 30, programScript("--pixels=blocks"));
  ASSERT_TRUE(tmux.waitFor("(press any key to continue)")) << tmux.lastScreen();
  tmux.text("xx");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  // A throw, its plot left behind, back to the menu.
  tmux.text("6");
  ASSERT_TRUE(tmux.waitFor("Touch-down")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  const std::string program = tmux.screen();
  ASSERT_FALSE(hasBraille(program));

  tmux.keys(GetParam());
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return hasBraille(s) && contains(s, "from the thrower"); }))
      << tmux.lastScreen();
  const std::string opened = tmux.lastScreen();
  EXPECT_NE(opened, program);
  EXPECT_TRUE(contains(opened, "(this throw)")) << opened;

  tmux.keys("Left");
  ASSERT_TRUE(tmux.waitFor([&](const std::string& s) { return hasBraille(s) && s != opened; })) << tmux.lastScreen();

  // Keys the menu would act on: "1" would ask for a new velocity, "9" end
  // the program. In the view, 1 is the top view and 9 nothing.
  tmux.text("19");
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor([&](const std::string& s) { return s == program; })) << tmux.lastScreen();
  // Still the menu, nothing typed into it; and keys reach it again.
  tmux.text("1");
  ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
  tmux.text("9");
  EXPECT_FALSE(contains(tmux.screen(), "EXIT="));
}

INSTANTIATE_TEST_SUITE_P(HostKeys, TerminalStudyEndToEnd, ::testing::Values("C-F7", "S-F7"));

TEST(TerminalStudyEndToEndWhilePlotting, HoldsAGrowingPlotWhereItStood) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(100, 30, programScript("--pixels=blocks"));
  ASSERT_TRUE(tmux.waitFor("(press any key to continue)")) << tmux.lastScreen();
  tmux.text("xx");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  tmux.text("6");
  tmux.keys("C-F7");
  ASSERT_TRUE(tmux.waitFor(hasBraille)) << tmux.lastScreen();
  // The plot takes about four seconds; the view stays open longer than that.
  std::this_thread::sleep_for(5s);
  const std::string during = tmux.screen();
  EXPECT_TRUE(hasBraille(during));
  tmux.keys("C-F7");
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return !hasBraille(s); })) << tmux.lastScreen();
  EXPECT_FALSE(contains(tmux.lastScreen(), "Touch-down")) << "the plot went on while the view was open\n"
                                                          << tmux.lastScreen();
  ASSERT_TRUE(tmux.waitFor("Touch-down")) << tmux.lastScreen();
}

#else

TEST(TerminalStudyEndToEnd, NeedsTheExecutable) { GTEST_SKIP() << "the boomerang executable is not built"; }

#endif

}  // namespace
}  // namespace boomerang
