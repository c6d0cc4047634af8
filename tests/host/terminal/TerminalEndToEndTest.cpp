// The program end to end on a real terminal: the built executable in a
// private tmux server of a fixed size, keys sent, the screen read back.
#include <gtest/gtest.h>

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
#include <sstream>
#include <string>
#include <span>
#include <string_view>
#include <thread>

#include "app/InstructionPages.h"

namespace boomerang {
namespace {

#ifdef BOOMERANG_EXECUTABLE

using namespace std::chrono_literals;

// Runs a shell command with a time limit and returns what it printed.
std::string run(const std::string& command, int* status = nullptr) {
  const std::string limited = "timeout 10 " + command + " 2>/dev/null";
  std::string output;
  FILE* pipe = ::popen(limited.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int result = ::pclose(pipe);
  if (status != nullptr) *status = result;
  return output;
}

bool haveTmux() {
  int status = -1;
  run("tmux -V", &status);
  return status == 0;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string programCommand(const std::string& arguments) {
  return std::string(BOOMERANG_EXECUTABLE) + " --frontend=terminal " + arguments;
}

// A pane that runs the program, then reports its exit status and whether the
// terminal is back in cooked mode with echo: icanon and echo come out one a
// line only when they are on (not "-icanon").
std::string programScript(const std::string& arguments) {
  return "sh -c " + quoted(programCommand(arguments) +
                           "; echo EXIT=$?; echo COOKED=$(stty -a | tr ' ;' '\\n\\n' | grep -cxE 'icanon|echo');"
                           " exec sleep 60");
}

// An interactive shell with job control, for stopping and continuing the
// program; an empty HISTFILE keeps its history out of every file.
std::string interactiveShell() { return "env PS1='$ ' HISTFILE= bash --norc --noprofile -i"; }

// One tmux server on its own socket with one pane of a fixed size, in a
// folder of its own that is also the home of everything it runs.
class TmuxSession {
 public:
  TmuxSession(int columns, int rows, const std::string& paneCommand) {
    static int counter = 0;
    socket_ = "boomerang-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string folder = (std::filesystem::temp_directory_path() / "boomerang-tmux-XXXXXX").string();
    if (::mkdtemp(folder.data()) != nullptr) home_ = folder;
    run(tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " -s main " + quoted("env -u COLORTERM TERM=tmux-256color LC_ALL=C.UTF-8 " + paneCommand)));
    run(tmux("set-option -g window-size manual"));
    socketPath_ = run(tmux("display-message -p '#{socket_path}'"));
    while (!socketPath_.empty() && std::isspace(static_cast<unsigned char>(socketPath_.back()))) socketPath_.pop_back();
  }
  ~TmuxSession() {
    run(tmux("kill-server"));
    // The server leaves its socket behind.
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string screen() { return run(tmux("capture-pane -p -t main")); }
  // The screen with its colours as SGR sequences.
  std::string colouredScreen() { return run(tmux("capture-pane -p -e -t main")); }
  void keys(const std::string& keys) { run(tmux("send-keys -t main " + keys)); }
  void text(const std::string& text) { run(tmux("send-keys -t main -l " + quoted(text))); }
  void resize(int columns, int rows) {
    run(tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows)));
  }

  // Waits (up to ten seconds) until the screen passes the test.
  bool waitFor(const std::function<bool(const std::string&)>& test) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      last_ = screen();
      if (test(last_)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  bool waitFor(const std::string& text) {
    return waitFor([&text](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  const std::string& lastScreen() const { return last_; }

  // The program's process: the child of the pane's shell.
  int programPid() {
    const int shell = std::atoi(run(tmux("display-message -p -t main '#{pane_pid}'")).c_str());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string pid, name, state;
      int parent = 0;
      if (stat >> pid >> name >> state >> parent && parent == shell) return std::atoi(pid.c_str());
    }
    return 0;
  }

 private:
  // The server takes its environment from the first client: none of the
  // user's displays, session bus, files or shell history reach the panes.
  std::string tmux(const std::string& arguments) const {
    const std::string home = quoted(home_.empty() ? "/nonexistent" : home_);
    return "env -u TMUX -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS HISTFILE= HOME=" + home +
           " XDG_CONFIG_HOME=" + home + "/.config XDG_CACHE_HOME=" + home + "/.cache XDG_DATA_HOME=" + home +
           "/.local/share XDG_STATE_HOME=" + home + "/.local/state TMUX_TMPDIR=" + home + " tmux -u -L " + socket_ +
           " " + arguments;
  }
  std::string home_;
  std::string socket_;
  std::string socketPath_;
  std::string last_;
};

// Waits for the report of the pane's script: the program ended with `status`
// and left the terminal cooked, with echo.
::testing::AssertionResult endedRestored(TmuxSession& tmux, int status) {
  if (!tmux.waitFor("COOKED=")) return ::testing::AssertionFailure() << "no end report\n" << tmux.lastScreen();
  const std::string& screen = tmux.lastScreen();
  if (screen.find("EXIT=" + std::to_string(status) + "\n") == std::string::npos ||
      screen.find("COOKED=2") == std::string::npos) {
    return ::testing::AssertionFailure() << screen;
  }
  return ::testing::AssertionSuccess();
}

// Whether the screen holds the glyphs that plots are drawn with: blocks,
// braille patterns or sextants.
bool hasPlotGlyphs(const std::string& screen) {
  // The UTF-8 leads of U+2580-U+25BF, U+2800-U+28FF and U+1FB00-U+1FB3F.
  for (const char* lead : {"\xE2\x96", "\xE2\xA0", "\xE2\xA1", "\xE2\xA2", "\xE2\xA3", "\xF0\x9F\xAC"}) {
    if (screen.find(lead) != std::string::npos) return true;
  }
  return false;
}

bool contains(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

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
  std::this_thread::sleep_for(200ms);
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

TEST_F(TerminalEndToEnd, ASmallTerminalTakesNoKeysButTheQuitUntilItGrows) {
  TmuxSession tmux(60, 20, programScript(""));
  ASSERT_TRUE(tmux.waitFor("need 80 x 24, have 60 x 20")) << tmux.lastScreen();
  EXPECT_TRUE(contains(tmux.lastScreen(), "Ctrl-C to quit")) << tmux.lastScreen();
  // Keys typed blind do nothing: no page turns, nothing starts, nothing quits,
  // not even the characters whose code page codes are those of Ctrl-C and Ctrl-\.
  tmux.text("x9q\u2665\u221F");
  tmux.keys("Enter");
  tmux.keys("Escape");
  std::this_thread::sleep_for(300ms);
  tmux.resize(90, 28);
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();

  tmux.resize(79, 24);
  ASSERT_TRUE(tmux.waitFor("have 79 x 24")) << tmux.lastScreen();
  tmux.keys("C-c");
  ASSERT_TRUE(endedRestored(tmux, 130));
}

TEST_F(TerminalEndToEnd, TheReadoutShowsBesideUnderOrNotAtAll) {
  TmuxSession tmux(120, 30, programScript("--speed instant"));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  EXPECT_EQ(tmux.lastScreen().find("Velocity 32 m/s"), std::string::npos) << "no readout before a flight";
  tmux.text("6");
  // Beside the plot: the verdict, the flight time and the touch-down.
  const std::string_view landed[] = {"Came back to 1.2 m at 6.6 s", "Flight time 7.4 s", "Touch-down 5.4 m away",
                                     "Velocity 32 m/s"};
  const auto showsLanded = [&](const std::string& s) { return showsAll(s, landed) && hasPlotGlyphs(s); };
  ASSERT_TRUE(tmux.waitFor(showsLanded)) << tmux.lastScreen();
  // Under it, on 30 rows of 80 columns; at 80 x 24 nowhere.
  tmux.resize(80, 30);
  ASSERT_TRUE(tmux.waitFor([&](const std::string& s) {
    return s.find("Velocity 32 m/s  Aim 15") != std::string::npos && s.find("Came back to 1.2 m") != std::string::npos;
  })) << tmux.lastScreen();
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
    return hasPlotGlyphs(s) && s.find("Came back") == std::string::npos && s.find("Velocity") == std::string::npos;
  })) << tmux.lastScreen();
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  tmux.text("9");
  ASSERT_TRUE(endedRestored(tmux, 0));
}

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
  ASSERT_TRUE(tmux.waitFor("BOOMERANG FLIGHT PERAMETERS")) << tmux.lastScreen();
  std::this_thread::sleep_for(200ms);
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

#else

TEST(TerminalEndToEnd, NeedsTheExecutable) { GTEST_SKIP() << "the boomerang executable is not built"; }

#endif

}  // namespace
}  // namespace boomerang
