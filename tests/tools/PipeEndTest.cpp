// A reader that goes away ends the tools as it ends cat: no message, death
// by SIGPIPE (or status 0 when everything was written before it left). With
// SIGPIPE ignored by the caller, the closed pipe is reported as a failed write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::ChildRun;
using testing::ChildSetup;
using testing::runChild;
using testing::TemporaryFolder;

constexpr int kDiedOfSigpipe = 128 + SIGPIPE;

struct PipeCase {
  std::string program;
  std::vector<std::string> arguments;
};

// The rows of the trace, its summary, its help and version; the explorer's
// rows (a grid of 108,000 rows, far beyond any pipe's buffer), its best rows
// and its help.
const std::vector<PipeCase>& cases() {
  static const std::vector<PipeCase> all = {
      {BOOMERANG_TRACE, {}},
      {BOOMERANG_TRACE, {"--summary"}},
      {BOOMERANG_TRACE, {"--help"}},
      {BOOMERANG_TRACE, {"--version"}},
      {BOOMERANG_EXPLORE, {"--velocity", "0:50", "--aim", "0:45", "--tilt", "0:45"}},
      {BOOMERANG_EXPLORE, {"--velocity", "20:40", "--best", "3", "--json"}},
      {BOOMERANG_EXPLORE, {"--help"}},
  };
  return all;
}

ChildRun runInBash(const std::string& script, const PipeCase& c, bool readingEndClosed) {
  const TemporaryFolder folder;
  ChildSetup setup;
  setup.stdoutPath = folder.file("out");
  setup.stderrPath = folder.file("err");
  setup.stdoutClosedPipe = readingEndClosed;
  std::vector<std::string> arguments = {"-c", script, "bash", c.program};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  return runChild("/bin/bash", arguments, setup);
}

TEST(PipeEndTest, APipeClosedBeforeTheFirstWriteEndsTheToolsQuietly) {
  for (const PipeCase& c : cases()) {
    SCOPED_TRACE(c.program + " " + ::testing::PrintToString(c.arguments));
    const ChildRun run = runInBash("exec \"$@\"", c, true);
    EXPECT_EQ(run.status, kDiedOfSigpipe);
    EXPECT_EQ(run.err, "");
  }
}

TEST(PipeEndTest, HeadReadingOneLineLeavesNothingOnStandardError) {
  for (const PipeCase& c : cases()) {
    SCOPED_TRACE(c.program + " " + ::testing::PrintToString(c.arguments));
    const ChildRun run = runInBash("\"$@\" | head -1; exit \"${PIPESTATUS[0]}\"", c, false);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    if (c.arguments.size() == 6) {
      EXPECT_EQ(run.status, kDiedOfSigpipe);  // far more rows than the pipe holds
    } else {
      EXPECT_THAT(run.status, ::testing::AnyOf(0, kDiedOfSigpipe));
    }
  }
}

TEST(PipeEndTest, WithSigpipeIgnoredByTheCallerAClosedPipeIsAFailedWrite) {
  for (const PipeCase& c : cases()) {
    SCOPED_TRACE(c.program + " " + ::testing::PrintToString(c.arguments));
    const ChildRun run = runInBash("trap '' PIPE; exec \"$@\"", c, true);
    EXPECT_EQ(run.status, 1);
    const std::string expected = c.program == BOOMERANG_TRACE
                                     ? "boomerang-trace: cannot write to standard output: Broken pipe\n"
                                     : "boomerang-explore: cannot write the output: Broken pipe\n";
    EXPECT_EQ(run.err, expected);
  }
}

}  // namespace
}  // namespace boomerang
