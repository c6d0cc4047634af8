// The choice of instruction set for code compiled once for each of them by
// the SIMD library's per-target inclusion, made by the lanes themselves from
// the processor's own report: the library's shared runtime, whose load-time
// initialiser costs every process milliseconds, is not linked on x86.
//
// A file compiled for each target lists its functions with
// BOOMERANG_LANE_TABLE (after its per-target sections, where HWY_ONCE
// holds) and calls the entry of chosenLaneTarget(); see Lanes.cpp.
#pragma once

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

namespace boomerang::lanes {

// The instruction sets this build holds code for and this processor runs,
// as the SIMD library's target bits; the widest has the lowest bit.
std::int64_t supportedLaneTargets();

// The target the dispatched code uses: the one forced (see
// LaneTargetChoice.h), or else the widest supported.
std::int64_t chosenLaneTarget();

namespace detail {
// 0 lifts the forcing.
void forceLaneTarget(std::int64_t target);
}  // namespace detail

// One entry of a table of per-target functions: `NS::F` of the target `T`.
template <class F>
struct LaneEntry {
  std::int64_t target;
  F function;
};

// The entry of `table` for `target`; the last entry (the portable form)
// where none matches, which every processor runs.
template <class F, std::size_t N>
F laneEntryFor(const LaneEntry<F> (&table)[N], std::int64_t target) {
  for (const LaneEntry<F>& e : table) {
    if (e.target == target) return e.function;
  }
  return table[N - 1].function;
}

}  // namespace boomerang::lanes

// The table entries for each target this build compiles, widest first and
// the portable form last; NAME is a function in the per-target namespaces
// of namespace NS (as NS::N_AVX2::NAME), and HWY_NAMESPACE the static
// target's, as it is after the per-target sections.
#if HWY_TARGETS & HWY_AVX3
#define BOOMERANG_LANE_ENTRY_AVX3(NS, NAME) {HWY_AVX3, &NS::N_AVX3::NAME},
#else
#define BOOMERANG_LANE_ENTRY_AVX3(NS, NAME)
#endif
#if HWY_TARGETS & HWY_AVX2
#define BOOMERANG_LANE_ENTRY_AVX2(NS, NAME) {HWY_AVX2, &NS::N_AVX2::NAME},
#else
#define BOOMERANG_LANE_ENTRY_AVX2(NS, NAME)
#endif
#if HWY_TARGETS & HWY_SSE4
#define BOOMERANG_LANE_ENTRY_SSE4(NS, NAME) {HWY_SSE4, &NS::N_SSE4::NAME},
#else
#define BOOMERANG_LANE_ENTRY_SSE4(NS, NAME)
#endif
#if HWY_TARGETS & HWY_SSSE3
#define BOOMERANG_LANE_ENTRY_SSSE3(NS, NAME) {HWY_SSSE3, &NS::N_SSSE3::NAME},
#else
#define BOOMERANG_LANE_ENTRY_SSSE3(NS, NAME)
#endif
// The target of the build's own flags, last: every processor it runs on
// has it (the portable form, unless the flags ask for more).
#define BOOMERANG_LANE_ENTRY_PORTABLE(NS, NAME) {HWY_STATIC_TARGET, &NS::HWY_NAMESPACE::NAME}

#if HWY_ARCH_X86 && !(HWY_TARGETS & ~(HWY_AVX3 | HWY_AVX2 | HWY_SSE4 | HWY_SSSE3 | HWY_EMU128 | HWY_SCALAR))
#define BOOMERANG_LANE_TABLE(NS, NAME)                                                                        \
  {BOOMERANG_LANE_ENTRY_AVX3(NS, NAME) BOOMERANG_LANE_ENTRY_AVX2(NS, NAME) BOOMERANG_LANE_ENTRY_SSE4(NS, NAME) \
       BOOMERANG_LANE_ENTRY_SSSE3(NS, NAME) BOOMERANG_LANE_ENTRY_PORTABLE(NS, NAME)}
#else
// Elsewhere that target alone.
#define BOOMERANG_LANE_TABLE(NS, NAME) {BOOMERANG_LANE_ENTRY_PORTABLE(NS, NAME)}
#endif
