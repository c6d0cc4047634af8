// The flight does not depend on what the optimiser makes of it: the core as
// shipped and the same sources compiled at -O0 fly a grid of throws to the
// same bits, faults included. And the vectoriser cannot merge two rounded
// stores into one unrounded pair: the core is compiled without it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "PlainFlight.h"
#include "flight/GoldenThrows.h"

namespace boomerang::testing {
namespace {

PlainFlight flyShipped(const PlainThrow& t) {
  golden::GoldenThrow g;
  g.parameters = golden::throwOf(t.velocity, t.aim, t.tilt, t.layDown);
  g.plotMode = t.fourView ? PlotMode::FourView : PlotMode::Perspective;
  const golden::FlownThrow flown = golden::fly(g);
  PlainFlight flight;
  for (const FlightState& s : flown.states) flight.states.push_back(plainOf(s));
  if (flown.fault) {
    flight.faulted = true;
    flight.faultKind = static_cast<int>(flown.fault->kind);
    flight.faultSite = static_cast<std::uint32_t>(flown.fault->site);
    flight.stopped = plainOf(flown.stopped);
  }
  return flight;
}

std::string exactText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Empty when the flights agree to the bit, else where they first part.
std::string difference(const PlainFlight& shipped, const PlainFlight& unoptimised) {
  const std::size_t common = std::min(shipped.states.size(), unoptimised.states.size());
  for (std::size_t step = 0; step < common; ++step) {
    for (std::size_t field = 0; field < shipped.states[step].size(); ++field) {
      if (std::bit_cast<std::uint64_t>(shipped.states[step][field]) !=
          std::bit_cast<std::uint64_t>(unoptimised.states[step][field])) {
        return "step " + std::to_string(step) + ", " + std::string(kStateFields[field].name) + ": " +
               exactText(shipped.states[step][field]) + " instead of " + exactText(unoptimised.states[step][field]);
      }
    }
  }
  if (shipped.states.size() != unoptimised.states.size()) {
    return std::to_string(shipped.states.size() - 1) + " steps instead of " +
           std::to_string(unoptimised.states.size() - 1);
  }
  if (shipped.faulted != unoptimised.faulted || shipped.faultKind != unoptimised.faultKind ||
      shipped.faultSite != unoptimised.faultSite) {
    return "the fault differs";
  }
  if (shipped.faulted && !sameBits(shipped.stopped, unoptimised.stopped)) return "the stopped state differs";
  return "";
}

// Value i of n from 0 to top, both ends included, as the nearest single.
float along(int i, int n, double top) { return static_cast<float>(top * i / (n - 1)); }

std::vector<PlainThrow> comparedThrows() {
  std::vector<PlainThrow> throws;
  // 13 velocities, 10 aims, 10 tilts and 8 lay-down values, none of them
  // between the grid's integer-degree points alone; the plot alternates.
  constexpr int kVelocities = 13, kAims = 10, kTilts = 10, kLayDowns = 8;
  for (int v = 0; v < kVelocities; ++v) {
    for (int a = 0; a < kAims; ++a) {
      for (int t = 0; t < kTilts; ++t) {
        for (int l = 0; l < kLayDowns; ++l) {
          throws.push_back({along(v, kVelocities, 50), along(a, kAims, 45), along(t, kTilts, 45),
                            along(l, kLayDowns, 50), ((v + a + t + l) & 1) != 0});
        }
      }
    }
  }
  auto golden = golden::namedThrows();
  const auto random = golden::randomThrows();
  golden.insert(golden.end(), random.begin(), random.end());
  for (const golden::GoldenThrow& g : golden) {
    const FlightParameters& p = g.parameters;
    throws.push_back({static_cast<float>(p.velocity.toDouble()), static_cast<float>(p.aim.toDouble()),
                      static_cast<float>(p.tilt.toDouble()), static_cast<float>(p.layDown.toDouble()),
                      g.plotMode == PlotMode::FourView});
  }
  return throws;
}

TEST(OptimiserTest, ShippedCoreFliesAsTheUnoptimisedOneToTheBit) {
  const std::vector<PlainThrow> throws = comparedThrows();
  ASSERT_GE(throws.size(), 10000U);
  int differing = 0;
  int faulted = 0;
  for (const PlainThrow& t : throws) {
    const PlainFlight shipped = flyShipped(t);
    faulted += shipped.faulted ? 1 : 0;
    const std::string where = difference(shipped, flyUnoptimised(t));
    if (where.empty()) continue;
    if (++differing <= 5) {
      ADD_FAILURE() << "velocity " << t.velocity << ", aim " << t.aim << ", tilt " << t.tilt << ", lay down "
                    << t.layDown << (t.fourView ? ", four-view" : "") << ": " << where;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << throws.size() << " throws";
  // The grid reaches the faults too, not only landings.
  EXPECT_GT(faulted, 0);
}

// Two rounded stores side by side: GCC 12's SLP vectoriser at -O2 was seen
// to merge them into one vector store and drop the outer rounding of the
// first, storing a value that is no single. Built with the core's options.
struct HeadingAndPhase {
  double heading;
  double phase;
};

// Kept whole (no inlining, no cloning for the constant arguments), as the
// shape of the code around the stores decides whether they are merged.
#if defined(__clang__)
#define BOOMERANG_KEPT_WHOLE [[gnu::noinline]]
#else
#define BOOMERANG_KEPT_WHOLE [[gnu::noipa]]
#endif

BOOMERANG_KEPT_WHOLE void advance(HeadingAndPhase& s, double o, double h, double offset, double increment) {
  s.heading = detail::hostRound(detail::hostRound(o * h) + (-offset));
  s.phase = detail::hostRound(s.phase + increment);
}

TEST(OptimiserTest, TwoRoundedStoresStayRounded) {
  volatile double third = 1.0 / 3.0;  // kept from constant folding
  HeadingAndPhase s{0, 0.1};
  advance(s, third, 0.7, 1e-3, 0.2 / 3);
  EXPECT_TRUE(detail::hostRound(s.heading) == s.heading) << std::hexfloat << s.heading << " is no single";
  EXPECT_TRUE(detail::hostRound(s.phase) == s.phase) << std::hexfloat << s.phase << " is no single";
}

}  // namespace
}  // namespace boomerang::testing
