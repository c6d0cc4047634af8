// Key delivery from a script: waits take keys, polls find only the keys
// written after <poll N>, and a used-up script stops the program.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Program.h"
#include "host/headless/HeadlessHost.h"

namespace boomerang {
namespace {

// Runs headless hosts on short key scripts and checks what waits and polls give back, first key by
// key and then through whole program runs. The script is parsed and its keys moved into the host,
// and each poll or wait may advance the script, so the order of calls in a test is part of what it
// checks.
HeadlessHost hostFor(const std::string& script) {
  ParsedKeyScript parsed = parseKeyScript(script);
  EXPECT_TRUE(parsed.ok());
  return HeadlessHost(std::move(parsed.keys));
}

// Running out of keys shows as a thrown ProgramEnd, not a return value, so a wait that does return
// has to be failed by hand.
void expectStopped(HeadlessHost& host) {
  try {
    host.waitKey();
    ADD_FAILURE() << "the wait returned a key";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.outcome.kind, ProgramOutcome::Kind::HostStopped);
    EXPECT_EQ(end.outcome.exitStatus(), 0);
  }
}

TEST(HeadlessHost, GivesPlainKeysOnlyToWaitsInOrder) {
  HeadlessHost host = hostFor("a<F1>");
  // However often it is polled, a plain key is neither given nor used up: the wait below still
  // gets "a".
  for (int i = 0; i < 100; ++i) ASSERT_EQ(host.pollKey(), "");
  EXPECT_EQ(host.waitKey(), "a");
  EXPECT_EQ(host.pollKey(), "");
  // The explicit length 2 keeps the leading NUL, at which a plain literal would end.
  EXPECT_EQ(host.waitKey(), KeyString("\0;", 2));
  expectStopped(host);
  // Only a wait ends the program on a used-up script; a poll goes on finding nothing.
  EXPECT_EQ(host.pollKey(), "");
}

TEST(HeadlessHost, DeliversAPolledKeyAfterThatManyEmptyPolls) {
  for (const int n : {0, 1, 5}) {
    HeadlessHost host = hostFor("<poll " + std::to_string(n) + ">x");
    for (int i = 0; i < n; ++i) ASSERT_EQ(host.pollKey(), "") << "poll " << i + 1 << " of " << n;
    // With n = 5, polls 1 to 5 are empty and the sixth gives "x"; with n = 0 the first poll gives
    // it.
    EXPECT_EQ(host.pollKey(), "x") << n;
    EXPECT_EQ(host.pollKey(), "") << n;
  }
}

TEST(HeadlessHost, CountsPollsOnlyFromTheKeyBefore) {
  // The polls before "a" is taken do not bring "b" nearer.
  HeadlessHost host = hostFor("a<poll 1>b");
  // Five polls are more than "b" asks for, so if they counted it would come at the first poll
  // after "a".
  for (int i = 0; i < 5; ++i) host.pollKey();
  EXPECT_EQ(host.waitKey(), "a");
  EXPECT_EQ(host.pollKey(), "");
  EXPECT_EQ(host.pollKey(), "b");
}

TEST(HeadlessHost, LetsAWaitTakeAPendingKeyAtOnce) {
  HeadlessHost host = hostFor("<poll 1000>x<poll 3>y");
  EXPECT_EQ(host.waitKey(), "x");
  // This is the first of the three empty polls before "y"; the wait below skips the other two.
  EXPECT_EQ(host.pollKey(), "");
  EXPECT_EQ(host.waitKey(), "y");
  expectStopped(host);
  EXPECT_EQ(host.keysLeft(), 0U);
}

TEST(HeadlessHost, KeepsTheDisplayAndOutcomeThatTheProgramEndsWith) {
  HeadlessHost host = hostFor("xx9");
  const ProgramOutcome outcome = runProgram(host);
  EXPECT_TRUE(host.ended());
  EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::Normal);
  EXPECT_EQ(host.outcome().kind, ProgramOutcome::Kind::Normal);
  // One wait for each of the three keys in the script.
  EXPECT_EQ(host.waits(), 3);
  EXPECT_GT(host.presents(), 0);
}

TEST(RunHeadless, StopsWhereTheScriptRunsOut) {
  const HeadlessRun pages = runHeadless("");
  EXPECT_EQ(pages.outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(pages.display.screenKind, ScreenKind::Text);
  EXPECT_EQ(pages.display.cell(11, 6).character, 'W');  // "     With the MENU ..." on page 1

  // With no key left for the next wait, the display kept is the graphics screen that was up at
  // that wait.
  const HeadlessRun landed = runHeadless("xx6");
  EXPECT_EQ(landed.outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(landed.display.screenKind, ScreenKind::Graphics);
}

// Without the <poll 3> the last x would be held for a wait, and the polls made in flight would not
// see it.
TEST(RunHeadless, AbandonsAFlightWithAPolledKey) {
  // The key arrives during the flight, so the menu is back when the script ends.
  const HeadlessRun run = runHeadless("xx6<poll 3>x");
  EXPECT_EQ(run.outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(run.display.screenKind, ScreenKind::Text);
}

TEST(RunHeadless, RefusesABadScriptBeforeTheProgramStarts) {
  try {
    runHeadless("xx<Nope>");
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    // The bad piece starts at offset 2, which the message counts from one as character 3.
    EXPECT_EQ(std::string(error.what()), "key script: character 3: unknown key name <Nope>");
  }
}

}  // namespace
}  // namespace boomerang
