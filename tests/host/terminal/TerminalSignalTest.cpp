// Every signal that ends the terminal front-end from outside leaves the
// terminal as it found it: cooked with echo, the normal screen, the cursor
// shown, the keypad and cursor keys in their normal mode; and the program
// ends with 128 + the signal's number.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "TmuxSession.h"

namespace boomerang {
namespace {

#ifdef BOOMERANG_EXECUTABLE

using namespace tmux_test;

class TerminalSignal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
};

struct Ending {
  int signal;
  const char* name;
};

TEST_F(TerminalSignal, EveryEndingSignalRestoresTheTerminalAndEndsWith128PlusIt) {
  const Ending endings[] = {
      {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"},     {SIGALRM, "ALRM"},   {SIGXCPU, "XCPU"},     {SIGVTALRM, "VTALRM"},
      {SIGPROF, "PROF"}, {SIGPWR, "PWR"},       {SIGSYS, "SYS"},     {SIGTRAP, "TRAP"},     {SIGSTKFLT, "STKFLT"},
      {SIGIO, "IO"},     {SIGRTMIN + 2, "RTMIN+2"}, {SIGRTMAX, "RTMAX"},
      {SIGINT, "INT"},   {SIGTERM, "TERM"},     {SIGHUP, "HUP"},     {SIGQUIT, "QUIT"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    // No core file from the signals that would leave one.
    TmuxSession tmux(80, 24, "sh -c " + quoted("ulimit -c 0; exec " + programScript("")));
    ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
    // The program has taken the terminal over.
    ASSERT_EQ(tmux.paneFormat("#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}"), "101");
    const int pid = tmux.programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, e.signal);
    ASSERT_TRUE(endedRestored(tmux, 128 + e.signal));
    EXPECT_FALSE(contains(tmux.lastScreen(), "The flight path")) << tmux.lastScreen();
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{keypad_flag}"), "0100");
  }
}

TEST_F(TerminalSignal, ASignalIgnoredByWhoeverStartedTheProgramStaysIgnored) {
  TmuxSession tmux(80, 24, "sh -c " + quoted("trap '' USR1; exec " + programScript("")));
  ASSERT_TRUE(tmux.waitFor("The flight path is worked out")) << tmux.lastScreen();
  const int pid = tmux.programPid();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGUSR1);
  tmux.text("x");
  ASSERT_TRUE(tmux.waitFor("The velocity is in meters per second")) << tmux.lastScreen();
  ::kill(pid, SIGALRM);
  ASSERT_TRUE(endedRestored(tmux, 128 + SIGALRM));
}

#else

TEST(TerminalSignal, NeedsTheExecutable) { GTEST_SKIP() << "the boomerang executable is not built"; }

#endif

}  // namespace
}  // namespace boomerang
