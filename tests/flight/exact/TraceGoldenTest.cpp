// boomerang-trace itself against the golden files: its stdout byte for byte
// for every golden throw, and its one-line report of a throw that stopped.
#include <gtest/gtest.h>

#include <string>

#include "GoldenFiles.h"
#include "flight/GoldenThrows.h"
#include "tools/ToolRun.h"

namespace boomerang::golden {
namespace {

using boomerang::testing::runTool;
using boomerang::testing::ToolRun;

std::string expectedReport(const FlownThrow& flown) {
  if (!flown.fault) return "";
  return "boomerang-trace: the flight stopped in step " + std::to_string(flown.states.size()) + ": " +
         std::string(faultMessage(flown.fault->kind)) + "\n";
}

TEST(TraceGoldenTest, PrintsTheGoldenCsvOfEveryNamedThrow) {
  if (updatingGoldens()) GTEST_SKIP() << "the goldens are being rewritten";
  for (const GoldenThrow& t : namedThrows()) {
    SCOPED_TRACE(t.name);
    const ToolRun run = runTool(BOOMERANG_TRACE, traceArguments(t));
    EXPECT_EQ(run.status, 0);
    const std::string expected = readGolden(t.name + ".csv");
    ASSERT_FALSE(expected.empty()) << "no golden file for " << t.name;
    EXPECT_TRUE(run.out == expected) << firstDifference(expected, run.out);
    EXPECT_EQ(run.err, expectedReport(fly(t)));
  }
}

TEST(TraceGoldenTest, PrintsTheHashedCsvOfEveryRandomThrow) {
  if (updatingGoldens()) GTEST_SKIP() << "the goldens are being rewritten";
  std::string text;
  for (const GoldenThrow& t : randomThrows()) {
    const ToolRun run = runTool(BOOMERANG_TRACE, traceArguments(t));
    EXPECT_EQ(run.status, 0) << launchText(t);
    // The outcome comes from this process; the hash from the tool's text.
    text += launchText(t) + ": " + outcomeOf(fly(t)) + ", csv " + hashOf(run.out) + "\n";
  }
  const std::string expected = readGolden("random.txt");
  EXPECT_TRUE(text == expected) << firstDifference(expected, text);
}

}  // namespace
}  // namespace boomerang::golden
