// The program end to end on a real terminal: the built executable in a
// private tmux server of a fixed size, keys sent, the screen read back.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <span>
#include <string_view>
#include <thread>

#include "app/InstructionPages.h"
#include "TmuxSession.h"
#include "support/ProcessState.h"

namespace boomerang {
namespace {

#ifdef BOOMERANG_EXECUTABLE

using namespace std::chrono_literals;
using namespace tmux_test;

// Whether the screen holds the glyphs that plots are drawn with: blocks,
// braille patterns or sextants.
bool hasPlotGlyphs(const std::string& screen) {
  // The UTF-8 leads of U+2580-U+25BF, U+2800-U+28FF and U+1FB00-U+1FB3F.
  for (const char* lead : {"\xE2\x96", "\xE2\xA0", "\xE2\xA1", "\xE2\xA2", "\xE2\xA3", "\xF0\x9F\xAC"}) {
    if (screen.find(lead) != std::string::npos) return true;
  }
  return false;
}

// Every line of the text, without its leading and trailing blanks, is on the screen.
bool showsAll(const std::string& screen, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (!line.empty() && !contains(screen, line)) return false;
  }
  return true;
}

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalEndToEnd, PagesMenuEntryPlotAndExit) {
  TmuxSession tmux(100, 30, programScript(""));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  EXPECT_NE(tmux.lastScreen().find("(press any key to continue)"), std::string::npos);
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  EXPECT_NE(tmux.lastScreen().find("VELOCITY       ( 32 )"), std::string::npos) << tmux.lastScreen();

  // A new velocity, with a typing slip corrected by Backspace.
  tmux.text("1");
  ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
  tmux.text("47");
  tmux.keys("BSpace");
  tmux.text("0");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitFor("VELOCITY       ( 40 )")) << tmux.lastScreen();

  tmux.text("6");
  ASSERT_TRUE(tmux.waitFor(hasPlotGlyphs)) << tmux.lastScreen();
  EXPECT_EQ(tmux.lastScreen().find("BOOMERANG FLIGHT PERAMETERS"), std::string::npos);
  tmux.keys("Space");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  EXPECT_NE(tmux.lastScreen().find("VELOCITY       ( 40 )"), std::string::npos);

  tmux.text("9");
  ASSERT_TRUE(endedRestored(tmux, 0));
  EXPECT_EQ(tmux.lastScreen().find("BOOMERANG"), std::string::npos) << "the program's screen is left";
}

TEST_F(TerminalEndToEnd, ShowsWhiteOnBlueInTheColoursTheTerminalHas) {
  const struct {
    const char* environment;
    const char* option;
    const char* whiteOnBlue;
  } cases[] = {
      {"", "", "\x1B[37m\x1B[44m"},  // tmux-256color has no direct colour
      {"COLORTERM=truecolor", "", "\x1B[38;2;170;170;170m\x1B[48;2;0;0;170m"},
      {"", "--colour=truecolor", "\x1B[38;2;170;170;170m\x1B[48;2;0;0;170m"},
      {"COLORTERM=truecolor", "--colour=16", "\x1B[37m\x1B[44m"},
  };
  for (const auto& c : cases) {
    TmuxSession tmux(100, 30, std::string("env ") + c.environment + " " + programScript(c.option));
    ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << c.option << tmux.lastScreen();
    const std::string screen = tmux.colouredScreen();
    const std::size_t at = screen.find("The flight path");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(screen.rfind(c.whiteOnBlue, at), std::string::npos) << c.environment << " " << c.option;
  }
}

TEST_F(TerminalEndToEnd, EveryScreenIsReadableFromEightyByTwentyFour) {
  const std::string_view menu[] = {"BOOMERANG FLIGHT PERAMETERS", "1.  VELOCITY       ( 32 )", "2.  AIM            ( 15 )",
                                   "3.  TILT           ( 10 )",   "4.  LAY DOWN       ( 7 )",   "5.  VIEW ANGLE     ( 30 )",
                                   "6.  PLOT 3D FLIGHT PATH",     "7.  PLOT 4 VIEW FLIGHT PATH", "9.  EXIT"};
  const std::string_view labels[] = {"V= 32", "A= 15", "T= 10", "L= 7", "E= 30"};
  for (const auto& [columns, rows] : {std::pair{80, 24}, {100, 30}, {200, 60}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    TmuxSession tmux(columns, rows, programScript("--speed instant"));
    const auto shows = [](std::span<const std::string_view> lines) {
      return [lines](const std::string& s) { return showsAll(s, lines); };
    };
    ASSERT_TRUE(tmux.waitFor(shows(instructionPage1()))) << tmux.lastScreen();
    tmux.text("x");
    ASSERT_TRUE(tmux.waitFor(shows(instructionPage2()))) << tmux.lastScreen();
    tmux.text("x");
    ASSERT_TRUE(tmux.waitFor(shows(menu))) << tmux.lastScreen();

    tmux.text("1");
    ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
    tmux.text("0");
    ASSERT_TRUE(tmux.waitFor("NEW VELOCITY? 0")) << tmux.lastScreen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("VELOCITY       ( 0 )")) << tmux.lastScreen();
    // A throw with no speed cannot start: the plot stops at once and says so.
    tmux.text("7");
    ASSERT_TRUE(tmux.waitFor("This throw cannot fly on. Press a key.")) << tmux.lastScreen();
    EXPECT_TRUE(contains(tmux.lastScreen(), "V= 0")) << tmux.lastScreen();
    tmux.text("x");
    ASSERT_TRUE(tmux.waitFor("VELOCITY       ( 0 )")) << tmux.lastScreen();

    tmux.text("1");
    ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
    tmux.text("32");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor(shows(menu))) << tmux.lastScreen();
    tmux.text("6");
    ASSERT_TRUE(tmux.waitFor(hasPlotGlyphs)) << tmux.lastScreen();
    tmux.text("x");
    ASSERT_TRUE(tmux.waitFor(shows(menu))) << tmux.lastScreen();
    tmux.text("7");
    ASSERT_TRUE(tmux.waitFor([&](const std::string& s) { return showsAll(s, labels) && hasPlotGlyphs(s); }))
        << tmux.lastScreen();
    tmux.text("x");
    ASSERT_TRUE(tmux.waitFor(shows(menu))) << tmux.lastScreen();
  }
}

// What /proc tells of a process: the bytes its reads have returned, and
// whether it sleeps in poll() with no time limit, the front-end's wait when
// it has no input left undecoded (a lone Escape waits with a limit).
long long bytesRead(int pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}
// Empty when /proc/PID/syscall cannot be read (another user's process under
// a ptrace restriction); then only the process state is known.
std::optional<bool> waitsWithoutTimeLimit(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string first, fds, count, third;
  if (!(file >> first)) return std::nullopt;
  if (!(file >> fds >> count >> third)) return false;  // "running"
  const long number = std::stol(first);
  const unsigned long long limit = std::stoull(third, nullptr, 16);
#ifdef SYS_poll
  if (number == SYS_poll) return (limit & 0xFFFFFFFFULL) == 0xFFFFFFFFULL;  // a timeout of -1
#endif
  if (number == SYS_ppoll) return limit == 0;  // no timespec
  return false;
}
char processState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// Waits (up to ten seconds) until the program has read `bytes` more than
// `before` and has decoded all of it: asleep in its wait for input with no
// time limit.
bool waitUntilInputTaken(int pid, long long before, long long bytes) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (bytesRead(pid) >= before + bytes && processState(pid) == 'S' && waitsWithoutTimeLimit(pid).value_or(true)) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST_F(TerminalEndToEnd, ASmallTerminalTakesNoKeysButTheQuitUntilItGrows) {
  TmuxSession tmux(60, 20, programScript(""));
  ASSERT_TRUE(tmux.waitFor("need 80 x 24, have 60 x 20")) << tmux.lastScreen();
  EXPECT_TRUE(contains(tmux.lastScreen(), "Ctrl-C to quit")) << tmux.lastScreen();
  // Keys typed blind do nothing: no page turns, nothing starts, nothing quits,
  // not even the characters whose code page codes are those of Ctrl-C and Ctrl-\.
  const int pid = tmux.programPid();
  ASSERT_GT(pid, 0);
  const long long before = bytesRead(pid);
  ASSERT_GE(before, 0) << "/proc/" << pid << "/io cannot be read";
  const std::string blind = "x9q\u2665\u221F";
  tmux.text(blind);
  tmux.keys("Enter");
  tmux.keys("Escape");
  // Every byte read and decoded while the terminal is small, the lone
  // Escape's wait for more included, before it grows.
  ASSERT_TRUE(waitUntilInputTaken(pid, before, static_cast<long long>(blind.size()) + 2));
  tmux.resize(90, 28);
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();

  tmux.resize(79, 24);
  ASSERT_TRUE(tmux.waitFor("have 79 x 24")) << tmux.lastScreen();
  tmux.keys("C-c");
  ASSERT_TRUE(endedRestored(tmux, 130));
}

// The row and the column (in characters) where the text is on the screen;
// -1, -1 when it is not.
std::pair<int, int> position(const std::string& screen, std::string_view text) {
  std::istringstream lines(screen);
  std::string line;
  for (int row = 0; std::getline(lines, line); ++row) {
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return {row, column};
  }
  return {-1, -1};
}

// The rightmost column (in characters) that holds a glyph of a plot, or -1.
int lastPlotColumn(const std::string& screen) {
  std::istringstream lines(screen);
  std::string line;
  int last = -1;
  while (std::getline(lines, line)) {
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++column) {
      const auto lead = static_cast<unsigned char>(line[i]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (hasPlotGlyphs(line.substr(i, length))) last = std::max(last, column);
      i += length;
    }
  }
  return last;
}

TEST_F(TerminalEndToEnd, TheReadoutShowsBesideOrUnderAndTheScreensStayInPlace) {
  TmuxSession tmux(120, 30, programScript("--speed instant"));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("Velocity 32 m/s")) << tmux.lastScreen();
  const auto menuAt = position(tmux.lastScreen(), "BOOMERANG FLIGHT PERAMETERS");
  EXPECT_FALSE(contains(tmux.lastScreen(), "Flight time")) << "no figures before a flight";
  tmux.text("6");
  // Beside the plot: the verdict, the flight time and the touch-down.
  const std::string_view landed[] = {"Came back to 1.2 m at 6.6 s", "Flight time 7.4 s", "Touch-down 5.4 m",
                                     "Velocity 32 m/s"};
  const auto showsLanded = [&](const std::string& s) { return showsAll(s, landed) && hasPlotGlyphs(s); };
  ASSERT_TRUE(tmux.waitFor(showsLanded)) << tmux.lastScreen();
  // Under it, on 30 rows of 80 columns; beside it again at 80 x 24, at least
  // the verdict in the columns the plot leaves.
  tmux.resize(80, 30);
  ASSERT_TRUE(tmux.waitFor([&](const std::string& s) {
    return contains(s, "Velocity 32 m/s  Aim 15") && contains(s, "Came back to 1.2 m") && hasPlotGlyphs(s);
  })) << tmux.lastScreen();
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
    const auto verdict = position(s, "Came back to");
    return hasPlotGlyphs(s) && verdict.first >= 0 && position(s, "1.2 m at 6.6 s") != std::pair(-1, -1) &&
           lastPlotColumn(s) < verdict.second;
  })) << tmux.lastScreen();
  tmux.resize(120, 30);
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("Last throw")) << tmux.lastScreen();
  EXPECT_EQ(position(tmux.lastScreen(), "BOOMERANG FLIGHT PERAMETERS"), menuAt) << tmux.lastScreen();
  tmux.text("9");
  ASSERT_TRUE(endedRestored(tmux, 0));
}

// Back at the menu the readout shows the menu's values; the figures of the
// throw already flown come under a heading with that throw's values.
TEST_F(TerminalEndToEnd, TheReadoutNeverPassesTheLastThrowOffAsTheMenus) {
  TmuxSession tmux(120, 30, programScript("--speed instant"));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("xx6");
  ASSERT_TRUE(tmux.waitFor("Came back to 1.2 m at 6.6 s")) << tmux.lastScreen();
  tmux.text("x1");
  ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
  tmux.text("40");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitFor("VELOCITY       ( 40 )")) << tmux.lastScreen();
  const std::string menu = tmux.lastScreen();
  const auto velocity = position(menu, "Velocity 40 m/s");
  const auto heading = position(menu, "Last throw: 32 m/s");
  const auto verdict = position(menu, "Came back to 1.2 m at 6.6 s");
  EXPECT_FALSE(contains(menu, "Velocity 32 m/s")) << menu;
  ASSERT_NE(velocity.first, -1) << menu;
  ASSERT_NE(heading.first, -1) << menu;
  EXPECT_LT(velocity.first, heading.first) << menu;
  EXPECT_LT(heading.first, verdict.first) << menu;
  EXPECT_LT(heading.first, position(menu, "Flight time 7.4 s").first) << menu;
  // The new throw's own readout has no heading.
  tmux.text("6");
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
    return hasPlotGlyphs(s) && contains(s, "Velocity 40 m/s") && !contains(s, "Last throw") &&
           !contains(s, "Came back to 1.2 m at 6.6 s") && contains(s, "Flight time");
  })) << tmux.lastScreen();
}

TEST_F(TerminalEndToEnd, ALargerTerminalGetsALargerPlot) {
  for (const char* pixels : {"braille", "blocks", "sextants", "quadrants"}) {
    SCOPED_TRACE(pixels);
    TmuxSession tmux(120, 40, programScript(std::string("--speed instant --pixels ") + pixels));
    ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
    // The four views, whose dividing line crosses the whole picture.
    tmux.text("xx7");
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return hasPlotGlyphs(s) && contains(s, "Came back to"); }))
        << tmux.lastScreen();
    EXPECT_GT(lastPlotColumn(tmux.lastScreen()), 90) << tmux.lastScreen();
    EXPECT_LT(lastPlotColumn(tmux.lastScreen()), position(tmux.lastScreen(), "Came back to").second);
  }
}

// Every kind of terminal, with colours or without, padding in its strings or
// not: the program's TERM is set apart from the one tmux gives its panes.
class TerminalKinds : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    int status = -1;
    run(std::string("infocmp ") + GetParam() + " >/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "no terminfo entry for " << GetParam();
  }
};

TEST_P(TerminalKinds, EveryScreenIsCleanAndShowsItsText) {
  TmuxSession tmux(80, 24, std::string("env TERM=") + GetParam() + " " + programScript("--speed instant"));
  const auto clean = [&](const std::string& s) {
    EXPECT_FALSE(contains(s, "$<")) << s;
  };
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  clean(tmux.lastScreen());
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  clean(tmux.lastScreen());
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("5.  VIEW ANGLE     ( 30 )")) << tmux.lastScreen();
  clean(tmux.lastScreen());
  EXPECT_TRUE(contains(tmux.lastScreen(), "BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  tmux.text("6");
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return hasPlotGlyphs(s) && contains(s, "Came back to"); }))
      << tmux.lastScreen();
  clean(tmux.lastScreen());
  tmux.text("x7");
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return hasPlotGlyphs(s) && contains(s, "V= 32"); }))
      << tmux.lastScreen();
  clean(tmux.lastScreen());
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("9.  EXIT")) << tmux.lastScreen();
  clean(tmux.lastScreen());
  tmux.text("9");
  ASSERT_TRUE(endedRestored(tmux, 0));
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalKinds,
                         ::testing::Values("vt100", "vt220", "linux", "screen", "tmux-256color", "xterm-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST_F(TerminalEndToEnd, CtrlBackslashQuitsWithTheTerminalRestored) {
  TmuxSession tmux(80, 24, programScript(""));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.keys("'C-\\'");
  ASSERT_TRUE(endedRestored(tmux, 131));
}

TEST_F(TerminalEndToEnd, BreakInNumberEntryRestoresTheTerminalAndReports) {
  TmuxSession tmux(100, 30, programScript("--speed instant"));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("xx1");
  ASSERT_TRUE(tmux.waitFor("NEW VELOCITY?")) << tmux.lastScreen();
  tmux.keys("C-c");
  ASSERT_TRUE(endedRestored(tmux, 130));
  EXPECT_NE(tmux.lastScreen().find("*Break*"), std::string::npos) << tmux.lastScreen();
}

TEST_F(TerminalEndToEnd, TerminationRestoresTheTerminal) {
  TmuxSession tmux(100, 30, programScript(""));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  const int pid = tmux.programPid();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(endedRestored(tmux, 143));
}

TEST_F(TerminalEndToEnd, ASuspendedProgramGivesTheScreenBackAndRedrawsOnResume) {
  TmuxSession tmux(80, 24, interactiveShell());
  ASSERT_TRUE(tmux.waitFor("$")) << tmux.lastScreen();
  tmux.text(programCommand(""));
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  const int pid = tmux.programPid();
  ASSERT_GT(pid, 0);
  // Suspended by Ctrl-Z typed to it, then by the signal from elsewhere.
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Ctrl-Z" : "SIGTSTP");
    if (byKey) {
      tmux.keys("C-z");
    } else {
      ::kill(pid, SIGTSTP);
    }
    ASSERT_TRUE(tmux.waitFor("Stopped")) << tmux.lastScreen();
    EXPECT_FALSE(contains(tmux.lastScreen(), "The flight path")) << tmux.lastScreen();
    tmux.keys("C-l");
    tmux.text("fg");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
    EXPECT_FALSE(contains(tmux.lastScreen(), "Stopped")) << tmux.lastScreen();
  }
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return !contains(s, "The velocity"); })) << tmux.lastScreen();
}

// The same 20 keys at once as the window's and the page's tests give
// (RealWindow and text.test.mjs): sent while the program is stopped, so that
// they are all there when it reads again. "1" opens the velocity's entry and
// 14 digits follow it; the last five find the keyboard buffer full and are
// dropped, as the headless front-end shows after the first 15 alone.
TEST_F(TerminalEndToEnd, KeysAtOnceFillTheKeyboardBuffer) {
  TmuxSession tmux(100, 30, programScript(""));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  const int pid = tmux.programPid();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGSTOP);
  ASSERT_TRUE(testing::stoppedSoon(pid));
  tmux.text("12345678901234567890");
  ::kill(pid, SIGCONT);

  const std::string shown = "NEW VELOCITY? 23456789012345";
  const std::string dump = run(std::string(BOOMERANG_EXECUTABLE) + " --keys xx123456789012345 --dump -");
  ASSERT_TRUE(contains(dump, shown + "        ")) << dump;
  ASSERT_TRUE(tmux.waitFor(shown)) << tmux.lastScreen();
  // Time for any key that got through to show.
  std::this_thread::sleep_for(500ms);
  const std::string screen = tmux.screen();
  const std::size_t at = screen.find(shown);
  ASSERT_NE(at, std::string::npos) << screen;
  const std::size_t after = at + shown.size();
  EXPECT_TRUE(after == screen.size() || !std::isdigit(static_cast<unsigned char>(screen[after]))) << screen;
  tmux.keys("C-c");
  ASSERT_TRUE(tmux.waitFor("EXIT=130")) << tmux.lastScreen();
}

#else

TEST(TerminalEndToEnd, NeedsTheExecutable) { GTEST_SKIP() << "the boomerang executable is not built"; }

#endif

}  // namespace
}  // namespace boomerang
