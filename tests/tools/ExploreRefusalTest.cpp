// The explorer's refusals, its failed writes, its stop at Ctrl-C, its help,
// and its progress bar, which shows only on a terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::runTool;
using testing::splitText;
using testing::ToolRun;

// A refused command line prints no rows, exits with status 2 and explains itself in one line that
// names the option at fault.
TEST(ExploreRefusalTest, BadOptionsAreRefusedWithOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    // Each of these must appear somewhere in the message; the rest of the wording is left free.
    std::vector<std::string> mentions;
  };
  // The limits are tested apart from each other. Steps of 0.0001 and 0.001 give 500001 velocities
  // and 45001 aims, and it is their product, over 22 billion throws, that passes the limit of
  // 100000000. An aim of 0:45:0.01 has 4501 values, fine for a sweep but above the 1000 a map's
  // axis may have.
  const std::vector<Case> cases = {
      {{"--velocity", "51"}, {"--velocity", "0 to 50"}},
      {{"--velocity", "-1:5"}, {"--velocity", "out of range"}},
      {{"--aim", "0:46"}, {"--aim", "46", "0 to 45"}},
      {{"--tilt", "45.0001"}, {"--tilt", "0 to 45"}},
      {{"--lay-down", "0:1e400"}, {"--lay-down", "out of range"}},
      {{"--velocity", "10:5"}, {"--velocity", "ends below its start"}},
      {{"--velocity", "0:50:0"}, {"--velocity", "step", "above 0"}},
      {{"--velocity", "0:50:-1"}, {"--velocity", "step", "above 0"}},
      {{"--velocity", "0:50:1e-9"}, {"--velocity", "too many values"}},
      {{"--velocity", "0:50:1e-500"}, {"--velocity", "too many values"}},
      {{"--velocity", "0:50:1e-200000"}, {"--velocity", "step", "too fine"}},
      {{"--velocity", "1e-200000:50"}, {"--velocity", "too many digits"}},
      {{"--velocity", "0:50:0.0001", "--aim", "0:45:0.001"}, {"throws", "100000000"}},
      {{"--aim", "1:2:3:4"}, {"--aim", "not a range"}},
      {{"--aim", "abc"}, {"--aim", "not a number"}},
      {{"--aim", "1:"}, {"--aim", "not a number"}},
      {{"--aim", "nan"}, {"--aim", "not a number"}},
      {{"--aim"}, {"--aim", "missing value"}},
      {{"--jobs", "0"}, {"--jobs", "1 to 1024"}},
      {{"--jobs", "x"}, {"--jobs", "whole number"}},
      {{"--best", "-3"}, {"--best", "whole number"}},
      {{"--map", "map.jpg", "--aim", "0:2", "--tilt", "0:2"}, {"--map", ".png or .svg"}},
      {{"--map", "map.png", "--aim", "0:2"}, {"--map", "exactly two", "not 1"}},
      {{"--map", "map.png", "--aim", "0:2", "--tilt", "0:2", "--lay-down", "0:2"}, {"exactly two", "not 3"}},
      {{"--map", "map.png", "--aim", "0:45:0.01", "--tilt", "0:2"}, {"--aim", "4501 values", "1000"}},
      {{"--metric", "maxHeight"}, {"--metric needs --map"}},
      {{"--map", "m.png", "--aim", "0:2", "--tilt", "0:2", "--metric", "height"}, {"--metric", "returnDistance"}},
      {{"--throw", "32,15,10,7"}, {"--throw needs --plot"}},
      {{"--plot", "p.png", "--throw", "32,15,10"}, {"--throw", "four values"}},
      {{"--plot", "p.png", "--throw", "32,15,10,7,1"}, {"--throw", "four values"}},
      {{"--plot", "p.png", "--throw", "32,46,10,7"}, {"--throw", "aim", "0 to 45"}},
      {{"--plot", "p.png", "--throw", "32,15,10,7", "--aim", "0:5"}, {"--throw", "grid"}},
      {{"--plot", "p.png"}, {"--plot needs --throw"}},
      {{"--plot", "p.png", "--best", "11"}, {"at most 10"}},
      {{"--speed", "3"}, {"unknown option --speed"}},
      {{"30"}, {"unknown option 30"}},
      {{"--aim", "0:5", "--aim=1"}, {"--aim is given twice"}},
      {{"--jobs", "2", "--jobs", "3"}, {"--jobs is given twice"}},
      {{"--kernel", "fast"}, {"--kernel must be auto, scalar or lanes, not \"fast\""}},
      {{"--kernel", "lanes", "--kernel", "lanes"}, {"--kernel is given twice"}},
      {{"--velocity", "1:\x1b[2J"}, {"\\x1b[2J"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolRun run = runTool(BOOMERANG_EXPLORE, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Needed before the next check: on empty text both find() and size() - 1 give npos, and the
    // one-line test would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_THAT(run.err, ::testing::StartsWith("boomerang-explore: "));
    std::vector<std::string> mentions = c.mentions;
#ifndef BOOMERANG_HAVE_CAIRO
    // A build without cairo refuses every picture first.
    for (const std::string& a : c.arguments) {
      if (a == "--map" || a == "--plot") mentions = {a, "draws no pictures"};
    }
#endif
    for (const std::string& mention : mentions) EXPECT_THAT(run.err, ::testing::HasSubstr(mention));
    EXPECT_THAT(run.err, ::testing::EndsWith("; try 'boomerang-explore --help'\n"));
    // The last case passes an escape sequence that clears the screen. The message must show it as
    // the visible text \x1b, because the raw byte would act on the user's terminal.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  }
}

// Writes to /dev/full fail as on a full disk. A short output such as the help may stay in a buffer
// until it is flushed, so a failure at the very end has to be noticed as well.
TEST(ExploreRefusalTest, AFailedWriteIsReportedWithStatusOne) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "0:50"}, {"--best", "3", "--aim", "0:45"}, {"--help"}}) {
    const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments, {"/dev/full"});
    EXPECT_EQ(run.status, 1) << ::testing::PrintToString(arguments);
    EXPECT_THAT(run.err, ::testing::HasSubstr("cannot write the output"));
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST(ExploreRefusalTest, AReaderThatGoesAwayEndsTheRunQuietly) {
  int out[2], err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    std::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
    execl(BOOMERANG_EXPLORE, BOOMERANG_EXPLORE, "--velocity", "0:50", "--aim", "0:45", "--tilt", "0:45",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  char buffer[4096];
  EXPECT_GT(read(out[0], buffer, sizeof buffer), 0);
  close(out[0]);  // as `| head -1` does
  std::string message;
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_EQ(message, "");
}

// An interrupted sweep must end soon, with the usual status, and without a row cut in the middle.
TEST(ExploreRefusalTest, CtrlCStopsAtOnceAfterWholeRows) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    // About 5.5 million throws (51 x 46 x 46 x 51), so the run is still far from done when the
    // signal arrives.
    execl(BOOMERANG_EXPLORE, BOOMERANG_EXPLORE, "--velocity", "0:50", "--aim", "0:45", "--tilt", "0:45",
          "--lay-down", "0:50", "--jobs", "2", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[65536];
  // Collects some 200 kB first, which shows that both the start-up and the printing are under way
  // before the interrupt.
  while (text.size() < 200000) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  kill(child, SIGINT);
  // Keeps reading after the signal: a child blocked on a full pipe could otherwise never finish
  // its row and exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is 128 plus the number of SIGINT, 2. WIFEXITED above makes sure the tool returned it
  // itself and was not killed by the signal.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = splitText(text, '\n');
  EXPECT_LT(lines.size(), 1000000U);  // far from the whole grid
  // Sixteen commas mean 17 fields, in the header as in each row. Together with the closing line
  // break this shows that no row was cut or mixed with another.
  for (const std::string& line : lines) ASSERT_EQ(std::count(line.begin(), line.end(), ','), 16) << line;
}

struct TerminalRun {
  bool succeeded = false;  // exited with status 0
  std::string shown;       // all it wrote to the terminal
};

// A sweep of 9660 throws with stderr on a terminal of `size` (none given:
// the terminal's own) and the rows on /dev/null.
TerminalRun sweepOnTerminal(const winsize* size) {
  TerminalRun run;
  int terminal = -1;
  // forkpty makes the new terminal the child's stdin, stdout and stderr, and gives the parent the
  // other side in `terminal`.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, size);
  if (child < 0) return run;
  if (child == 0) {
    // Only stdout is moved away from the terminal, so `shown` holds what went to stderr and no
    // rows.
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    execl(BOOMERANG_EXPLORE, BOOMERANG_EXPLORE, "--velocity", "20:40", "--aim", "0:45", "--tilt", "0:45:5",
          "--jobs", "2", static_cast<char*>(nullptr));
    _exit(127);
  }
  char buffer[4096];
  // On Linux this read fails with an error, rather than returning 0, once the child has closed the
  // terminal; `> 0` ends the loop in both cases.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
    run.shown.append(buffer, static_cast<std::size_t>(n));
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

TEST(ExploreRefusalTest, TheProgressBarShowsOnATerminalOnly) {
  // In a pipe (every other test) stderr stays empty; on a terminal the bar
  // counts the throws.
  const TerminalRun run = sweepOnTerminal(nullptr);
  EXPECT_TRUE(run.succeeded);
  // 21 velocities, 46 aims and 10 tilts make the 9660 throws.
  EXPECT_THAT(run.shown, ::testing::HasSubstr("/9660 throws"));
  EXPECT_THAT(run.shown, ::testing::HasSubstr("9660/9660 throws"));
  EXPECT_THAT(run.shown, ::testing::HasSubstr("throws/s"));
  EXPECT_THAT(run.shown, ::testing::HasSubstr("left"));
  // The carriage return goes back to the first column and ESC [K erases to the end of the line, so
  // no trace of the bar remains in front of the prompt.
  EXPECT_THAT(run.shown, ::testing::EndsWith("\r\033[K"));  // the bar is cleared at the end
}

TEST(ExploreRefusalTest, TheProgressBarFitsANarrowTerminal) {
  // A line as wide as the terminal would wrap, and each redraw would leave
  // one behind.
  for (const unsigned short columns : {60, 40, 12}) {
    SCOPED_TRACE(columns);
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 24;
    const TerminalRun run = sweepOnTerminal(&size);
    EXPECT_TRUE(run.succeeded);
    // Shows that something was drawn at this width; without it the loop below could pass on an
    // empty terminal.
    ASSERT_THAT(run.shown, ::testing::HasSubstr("\033[K"));
    // Each redraw starts with a carriage return, so splitting there gives one drawn line per
    // piece. The erase sequence is cut off first because it takes up no column.
    for (std::string drawn : splitText(run.shown, '\r')) {
      if (const std::size_t end = drawn.find("\033[K"); end != std::string::npos) drawn.resize(end);
      // Strictly less: on 12 columns a line may have 11 characters at most.
      EXPECT_LT(drawn.size(), columns) << drawn;
    }
    // Narrower terminals need not show the bar and the full count together, so only the width is
    // checked for them.
    if (columns >= 60) {
      EXPECT_THAT(run.shown, ::testing::HasSubstr("] 9660/9660 throws"));
    }
  }
}

TEST(ExploreRefusalTest, HelpNamesEveryOptionAndTheLimits) {
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Besides the options, the help must state the limit on throws, the range syntax, a default of
  // 32 and the exit status after an interrupt.
  for (const char* mention : {"--velocity", "--aim", "--tilt", "--lay-down", "--json", "--jobs", "--best",
                              "--refine", "--map", "--metric", "--plot", "--throw", "--link", "--version", "100000000",
                              "A:B:STEP", "default 32", "130"}) {
    EXPECT_THAT(run.out, ::testing::HasSubstr(mention));
  }
  // Help lines have to fit a terminal of 80 columns without wrapping.
  for (const std::string& line : splitText(run.out, '\n')) EXPECT_LE(line.size(), 80U) << line;
  EXPECT_THAT(runTool(BOOMERANG_EXPLORE, {"--version"}).out, ::testing::StartsWith("boomerang-explore "));
}

}  // namespace
}  // namespace boomerang
