// The trace tool's output never fails in silence: rows, summary or help cut
// short by a full disk end with a message and status 1 (a closed pipe is
// PipeEndTest's).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace boomerang {
namespace {

TEST(TraceOutputTest, AFailedWriteEndsWithAMessageAndStatusOne) {
  char errPath[] = "/tmp/boomerang-trace-output-XXXXXX";
  const int errFile = mkstemp(errPath);
  ASSERT_GE(errFile, 0);
  close(errFile);
  // The rows outgrow the output buffer, so writes fail while they are still
  // printed; the summary, the help and the version fail only when they are flushed.
  const std::vector<std::vector<std::string>> runs = {{}, {"--summary"}, {"--help"}, {"--version"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    testing::ChildSetup full;
    full.stdoutPath = "/dev/full";
    full.stderrPath = errPath;
    const testing::ChildRun onFullDisk = testing::runChild(BOOMERANG_TRACE, arguments, full);
    EXPECT_EQ(onFullDisk.status, 1);
    EXPECT_EQ(onFullDisk.err, "boomerang-trace: cannot write to standard output: No space left on device\n");
  }
  std::remove(errPath);
}

}  // namespace
}  // namespace boomerang
