// The lanes' instruction set forced, for tests and measurements only: the
// library that holds it is linked by the tests and the benchmarks, never by
// the tools.
#pragma once

#include <cstdint>

namespace boomerang::lanes {

// Makes flyThrows use `target` (one of laneTargets()), or the widest again
// for 0. Not to be called while another thread flies throws.
void useLaneTarget(std::int64_t target);

}  // namespace boomerang::lanes
