// Every state of the golden throws, flown in this process, against the
// golden files: every field of every state to the bit, and how each throw
// ended, down to the operation that faulted and the fields the faulting step
// had already set.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GoldenFiles.h"
#include "flight/GoldenThrows.h"

namespace boomerang::golden {

void PrintTo(const GoldenThrow& t, std::ostream* out) { *out << t.name; }

namespace {

class NamedThrowTest : public ::testing::TestWithParam<GoldenThrow> {};

TEST_P(NamedThrowTest, EveryStateMatchesItsGoldenCsv) {
  const GoldenThrow& t = GetParam();
  expectGolden(t.name + ".csv", csvOf(fly(t)));
}

INSTANTIATE_TEST_SUITE_P(Golden, NamedThrowTest, ::testing::ValuesIn(namedThrows()),
                         [](const ::testing::TestParamInfo<GoldenThrow>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST(GoldenOutcomeTest, EachNamedThrowEndsAsRecorded) {
  std::string text;
  for (const GoldenThrow& t : namedThrows()) text += t.name + ": " + outcomeOf(fly(t)) + "\n";
  expectGolden("outcomes.txt", text);
}

TEST(GoldenOutcomeTest, NamedThrowsReachEveryEnding) {
  // The set is chosen to cover these. Which throws meet the vertical depends
  // on the last bits of the arithmetic: after a deliberate change to it the
  // goldens are rewritten, and this says when the set no longer reaches a
  // fault kind or the tangent's zero cosine.
  int landed = 0;
  int divisionByZero = 0;
  int illegalFunctionCall = 0;
  int tangent = 0;
  for (const GoldenThrow& t : namedThrows()) {
    const FlownThrow flown = fly(t);
    if (!flown.fault) {
      ++landed;
      continue;
    }
    divisionByZero += flown.fault->kind == FaultKind::DivisionByZero ? 1 : 0;
    illegalFunctionCall += flown.fault->kind == FaultKind::IllegalFunctionCall ? 1 : 0;
    tangent += flown.fault->site == FaultSite::Tangent ? 1 : 0;
  }
  EXPECT_GT(landed, 0);
  EXPECT_GT(divisionByZero, 0);
  EXPECT_GT(illegalFunctionCall, 0);
  EXPECT_GT(tangent, 0);
}

TEST(GoldenRandomTest, SeededRandomThrowsMatchTheirHashes) {
  std::string text;
  for (const GoldenThrow& t : randomThrows()) text += randomLine(t, fly(t)) + "\n";
  expectGolden("random.txt", text);
}

}  // namespace
}  // namespace boomerang::golden
