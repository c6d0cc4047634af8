// The summary's geometry on small made-up paths, where every figure can be
// worked out by hand: the touch-down on the last segment, the closest return
// inside a segment after the farthest point, the flips, the outcomes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"

namespace boomerang {
namespace {

FlightState at(float x, float y, float z, float orientation = 1) {
  FlightState s;
  s.x = x;
  s.y = y;
  s.z = z;
  s.orientation = orientation;
  return s;
}

ThrowSummary summarize(const std::vector<FlightState>& path, std::optional<FaultKind> fault = std::nullopt) {
  ThrowSummarizer summarizer(path.front());
  for (std::size_t i = 1; i < path.size(); ++i) summarizer.add(path[i]);
  return summarizer.finish(fault);
}

TEST(ThrowSummaryTest, ReturnAndTouchDownLieBetweenTheStates) {
  // Out along x to 12 m, back across the launch point (0, 2, 2) to x = -10
  // at 1 m above its height, then straight down through the ground.
  const ThrowSummary s = summarize({at(0, 2, 2), at(12, 2, 3, -1), at(-10, 4, 3, -1), at(-10, 4, -3, 1)});
  EXPECT_EQ(s.outcome, ThrowSummary::Outcome::Landed);
  EXPECT_EQ(s.steps, 3);
  EXPECT_EQ(s.flips, 2);
  EXPECT_EQ(s.maxHeight, 3);
  EXPECT_NEAR(s.maxHeightTime, 0.1, 1e-12);
  EXPECT_NEAR(s.flightTime, 0.3, 1e-12);
  // The last segment is cut half way down, where it meets the ground.
  ASSERT_TRUE(s.landing);
  EXPECT_DOUBLE_EQ(s.landing->x, -10);
  EXPECT_DOUBLE_EQ(s.landing->y, 4);
  EXPECT_NEAR(s.landing->time, 0.25, 1e-12);
  EXPECT_NEAR(s.landing->distance, std::hypot(10.0, 2.0), 1e-12);  // on the ground, from below the launch
  // The nearest point of segment (12, 2, 3)-(-10, 4, 3) to the launch point
  // is a fraction 264/488 along it; neither of its ends is near.
  ASSERT_TRUE(s.closestReturn);
  const double t = 264.0 / 488.0;
  EXPECT_NEAR(s.closestReturn->distance, std::hypot(12 - 22 * t, 2 * t, 1.0), 1e-9);
  EXPECT_NEAR(s.closestReturn->time, (1 + t) * 0.1, 1e-9);
}

TEST(ThrowSummaryTest, ReturnAfterTheFarthestPointOnly) {
  struct Case {
    const char* what;
    std::vector<FlightState> path;
    std::optional<double> distance, time;
  };
  const std::vector<Case> cases = {
      {"straight out: the farthest point is the touch-down", {at(0, 2, 2), at(5, 2, 1), at(10, 2, -1)}, {}, {}},
      // Passing near the launch point on the way out does not count; the
      // way back comes no nearer than 15 m, first at the corner at 0.3 s.
      {"near on the way out", {at(0, 2, 2), at(1, 2, 2), at(20, 2, 2), at(15, 2, 2), at(15, 2, -2)}, 15.0, 0.3},
      // Touching down on the way back: the path ends at the touch-down, not
      // at the state below the ground, which is nearer.
      {"cut at the ground", {at(0, 2, 2), at(10, 2, 2), at(3, 2, 0.1F), at(0, 2, -0.1F)}, 2.5, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ThrowSummary s = summarize(c.path);
    ASSERT_EQ(s.closestReturn.has_value(), c.distance.has_value());
    if (!c.distance) continue;
    EXPECT_NEAR(s.closestReturn->distance, *c.distance, 1e-6);
    EXPECT_NEAR(s.closestReturn->time, *c.time, 1e-6);
  }
}

TEST(ThrowSummaryTest, OutcomesOfFlightsThatDoNotLand) {
  const std::vector<FlightState> inTheAir = {at(0, 2, 2), at(3, 2, 4), at(6, 2, 5)};
  const ThrowSummary failed = summarize(inTheAir, FaultKind::DivisionByZero);
  EXPECT_EQ(failed.outcome, ThrowSummary::Outcome::Failed);
  EXPECT_EQ(failed.fault, FaultKind::DivisionByZero);
  EXPECT_FALSE(failed.landing);
  EXPECT_EQ(summarize(inTheAir).outcome, ThrowSummary::Outcome::Unfinished);

  ThrowSummarizer summarizer(inTheAir[0]);
  summarizer.add(inTheAir[1]);
  const ThrowSummary abandoned = summarizer.abandon();
  EXPECT_EQ(abandoned.outcome, ThrowSummary::Outcome::Abandoned);
  EXPECT_EQ(abandoned.steps, 1);
  EXPECT_EQ(abandoned.maxHeight, 4);

  // A throw with no speed fails in its first step, having reached nothing.
  FlightParameters still;
  still.velocity = 0;
  const ThrowSummary none = flyThrow(still, PlotMode::Perspective);
  EXPECT_EQ(none.outcome, ThrowSummary::Outcome::Failed);
  EXPECT_EQ(none.steps, 0);
  EXPECT_EQ(none.maxHeight, 2);
  EXPECT_FALSE(none.landing);
  EXPECT_FALSE(none.closestReturn);
}

}  // namespace
}  // namespace boomerang
