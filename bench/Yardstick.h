// The yardstick of the lanes kernel: the flight step's own statements over
// plain float vectors, with the SIMD library's sine, cosine and arctangent,
// no check of any result and no step done again, so the lanes kernel's cost
// of being exact shows as its speed over this one's (bench-explore's
// vsYardstick). Its states are kept in the lanes kernel's rows and its
// summaries gathered by the lanes kernel's own code, the summary's geometry
// in double vectors (lanes/LaneDouble-inl.h).
//
// The flip of the plane of travel (under 1% of steps) is left out, as a
// plain float step that cannot branch per lane would leave it; each throw
// flies as many steps as its exact flight, so that both kernels fly the same
// lane-steps whatever the float flights would do.
#pragma once

#include <cstdint>
#include <span>

#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"

namespace boomerang::bench {

struct YardstickThrow {
  FlightState launch;
  int steps = 0;  // the steps of its exact flight
};

// Flies every throw with the instruction set `target` (one of
// lanes::laneTargets()), into `summaries` (one per throw) where given;
// returns the lane-steps flown.
std::uint64_t flyYardstick(std::int64_t target, std::span<const YardstickThrow> throws, ThrowSummary* summaries);

}  // namespace boomerang::bench
