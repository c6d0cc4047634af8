// The golden throws flown in lanes: every state's CSV byte for byte against
// the golden files, and the outcomes (the faulting operation and the stopped
// state included), for each instruction set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenFiles.h"
#include "flight/GoldenThrows.h"
#include "lanes/LaneTesting.h"

namespace boomerang::lanes {
namespace {

// All the golden throws in one batch, so that lanes refill across throws of
// every kind; the named ones first.
std::vector<golden::FlownThrow> flyInLanes(const std::vector<golden::GoldenThrow>& throws) {
  std::vector<LaneThrow> batch;
  for (const golden::GoldenThrow& t : throws) batch.push_back({t.parameters, t.plotMode});
  RecordingSink sink(batch.size());
  flyThrows(batch, golden::kStepLimit, sink);
  EXPECT_EQ(sink.afterEnd, 0);
  std::vector<golden::FlownThrow> flown;
  for (Flight& flight : sink.flights) {
    EXPECT_TRUE(flight.ended);
    flown.push_back({std::move(flight.states), flight.fault, flight.stopped});
  }
  return flown;
}

TEST_P(EachTarget, GoldenThrowsMatchTheirFiles) {
  if (golden::updatingGoldens()) GTEST_SKIP() << "the goldens are being rewritten";
  const std::vector<golden::GoldenThrow> named = golden::namedThrows();
  std::vector<golden::GoldenThrow> throws = named;
  const std::vector<golden::GoldenThrow> random = golden::randomThrows();
  throws.insert(throws.end(), random.begin(), random.end());
  const std::vector<golden::FlownThrow> flown = flyInLanes(throws);

  std::string outcomes;
  for (std::size_t i = 0; i < named.size(); ++i) {
    golden::expectGolden(named[i].name + ".csv", golden::csvOf(flown[i]));
    outcomes += named[i].name + ": " + golden::outcomeOf(flown[i]) + "\n";
  }
  golden::expectGolden("outcomes.txt", outcomes);
  std::string lines;
  for (std::size_t i = 0; i < random.size(); ++i) {
    lines += golden::randomLine(random[i], flown[named.size() + i]) + "\n";
  }
  golden::expectGolden("random.txt", lines);
}

}  // namespace
}  // namespace boomerang::lanes
