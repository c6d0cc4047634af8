// The lanes' instruction set: what the processor reports, read once.
#include "lanes/LaneDispatch.h"

#include <atomic>

namespace boomerang::lanes {
namespace {

#if HWY_ARCH_X86
struct CpuidRegisters {
  std::uint32_t a, b, c, d;
};

CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
  CpuidRegisters r{};
  __asm__ volatile("cpuid" : "=a"(r.a), "=b"(r.b), "=c"(r.c), "=d"(r.d) : "a"(leaf), "c"(subleaf));
  return r;
}

// The state components the operating system saves (XCR0).
std::uint64_t savedState() {
  std::uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

constexpr bool has(std::uint32_t word, int bit) { return ((word >> bit) & 1U) != 0; }

// Each target asks for every extension its code is compiled with (the
// SIMD library's target strings): SSSE3 for sse2 and ssse3; SSE4 adds
// sse4.1, sse4.2, pclmul and aes; AVX2 adds avx, avx2, bmi, bmi2, fma,
// f16c, and with them lzcnt and movbe, and the 256-bit registers saved by
// the system; AVX3 adds avx512f, vl, dq and bw and the 512-bit registers
// and mask registers saved.
std::int64_t processorTargets() {
  std::int64_t targets = HWY_SCALAR | HWY_EMU128 | HWY_STATIC_TARGET;
  const std::uint32_t highest = cpuid(0, 0).a;
  if (highest < 1) return targets;
  const CpuidRegisters one = cpuid(1, 0);
  const CpuidRegisters seven = highest >= 7 ? cpuid(7, 0) : CpuidRegisters{};
  const bool extended = cpuid(0x8000'0000U, 0).a >= 0x8000'0001U;
  const CpuidRegisters extra = extended ? cpuid(0x8000'0001U, 0) : CpuidRegisters{};
  const bool ssse3 = has(one.d, 25) && has(one.d, 26) && has(one.c, 9);
  if (!ssse3) return targets;
  targets |= HWY_SSSE3;
  const bool sse4 = has(one.c, 19) && has(one.c, 20) && has(one.c, 1) && has(one.c, 25);
  if (!sse4) return targets;
  targets |= HWY_SSE4;
  const bool osSaves = has(one.c, 27);
  const std::uint64_t saved = osSaves ? savedState() : 0;
  const bool avx2 = (saved & 0x6U) == 0x6U && has(one.c, 28) && has(seven.b, 5) && has(seven.b, 3) &&
                    has(seven.b, 8) && has(one.c, 12) && has(one.c, 29) && has(extra.c, 5) && has(one.c, 22);
  if (!avx2) return targets;
  targets |= HWY_AVX2;
  const bool avx3 = (saved & 0xe0U) == 0xe0U && has(seven.b, 16) && has(seven.b, 31) && has(seven.b, 17) &&
                    has(seven.b, 30);
  if (avx3) targets |= HWY_AVX3;
  return targets;
}
#else
std::int64_t processorTargets() { return HWY_STATIC_TARGET; }
#endif

std::atomic<std::int64_t> forced{0};

}  // namespace

std::int64_t supportedLaneTargets() {
  static const std::int64_t targets = processorTargets() & HWY_TARGETS;
  return targets;
}

std::int64_t chosenLaneTarget() {
  const std::int64_t f = forced.load(std::memory_order_relaxed);
  if (f != 0) return f;
  const std::int64_t t = supportedLaneTargets();
  return t & -t;
}

namespace detail {
void forceLaneTarget(std::int64_t target) { forced.store(target, std::memory_order_relaxed); }
}  // namespace detail

}  // namespace boomerang::lanes
