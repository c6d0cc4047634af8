// The lanes kernel, compiled once for each instruction set by the SIMD
// library's per-target inclusion, and its dispatch.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lanes/Lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "flight/FlightStatements.h"
#include "flight/FlightStep.h"
#include "lanes/LaneDispatch.h"
#include "lanes/LaneDouble-inl.h"
#include "lanes/LaneEstimates.h"
#include "lanes/Lanes.h"

#ifndef BOOMERANG_LANES_ONCE
#define BOOMERANG_LANES_ONCE
namespace boomerang::lanes::detail {

// A lane's row (LaneRows) holds its state exactly unless the lane is held
// (see FlyThrowsInto), every value the lanes compute being a float in the
// host's normal range or 0.

// Puts a state into a lane's row; false where a value is not a float (one
// of the single values below the host float's normal range).
inline bool toRows(const FlightState& s, LaneRows& rows, std::size_t lane) {
  bool exact = true;
  forEachField(
      [&](auto f, Single field) {
        const double value = field.toDouble();
        rows.row[f][lane] = static_cast<float>(value);
        exact = exact && static_cast<double>(rows.row[f][lane]) == value;
      },
      s);
  return exact;
}

inline FlightState fromRows(const LaneRows& rows, std::size_t lane) {
  FlightState s;
  forEachField(
      [&](auto f, Single& field) {
        field = boomerang::detail::SingleAccess::make(static_cast<double>(rows.row[f][lane]));
      },
      s);
  return s;
}

constexpr std::size_t kRowOfZ = fieldIndex(&FlightState::z);

}  // namespace boomerang::lanes::detail
#endif

HWY_BEFORE_NAMESPACE();
namespace boomerang::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The lanes are host floats. +, -, *, / and the square root of the host
// float round the exact result once to nearest, ties to even, as Single
// does wherever the result lies strictly between 2^-126 and 2^127: the
// double result Single rounds is that exact result or, for the root, its
// double rounding, which the float rounding of 53 >= 2 * 24 + 2 bits leaves
// alike. The sine, cosine and arctangent estimates are made in doubles, by
// the arithmetic's polynomials in the lanes' own order (LaneEstimates.h),
// half a float vector at a time. The float and double vectors (DF, D) are
// LaneDouble-inl.h's; here, their integers and halves.
using DU = hn::RebindToUnsigned<DF>;
using VU = hn::Vec<DU>;
using DI = hn::RebindToSigned<DF>;
using VI = hn::Vec<DI>;
#if HWY_TARGET == HWY_SCALAR
constexpr std::size_t kHalves = 1;
#else
using DH = hn::Half<DF>;
using DIH = hn::Half<DI>;
constexpr std::size_t kHalves = 2;
#endif
using DI64 = hn::RebindToSigned<D>;

// A float vector as doubles, in halves, and back.
struct Wide {
  V half[kHalves];
};

HWY_INLINE Wide widen(VF v) {
  const D d;
#if HWY_TARGET == HWY_SCALAR
  return {{hn::PromoteTo(d, v)}};
#else
  const DH dh;
  return {{hn::PromoteTo(d, hn::LowerHalf(dh, v)), hn::PromoteTo(d, hn::UpperHalf(dh, v))}};
#endif
}

HWY_INLINE VF narrow(const Wide& w) {
#if HWY_TARGET == HWY_SCALAR
  return hn::DemoteTo(DF(), w.half[0]);
#else
  const DH dh;
  return hn::Combine(DF(), hn::DemoteTo(dh, w.half[1]), hn::DemoteTo(dh, w.half[0]));
#endif
}

// The low (or high) 32 bits of each double, one float lane each: in the
// lanes of the floats they came from, but with AVX2, where one shuffle
// within each 128-bit block gives them in the lanes' order 0 1 4 5 2 3 6 7,
// in that order, which inLaneOrder puts back.
template <bool kHigh>
HWY_INLINE VU wordsOf(const Wide& w) {
  const DU du;
#if HWY_TARGET == HWY_SCALAR
  const auto bits = hn::GetLane(hn::BitCast(hn::RebindToUnsigned<D>(), w.half[0]));
  return hn::Set(du, static_cast<std::uint32_t>(kHigh ? bits >> 32 : bits));
#elif HWY_TARGET == HWY_AVX2
  constexpr int kPick = kHigh ? _MM_SHUFFLE(3, 1, 3, 1) : _MM_SHUFFLE(2, 0, 2, 0);
  return VU{_mm256_castps_si256(_mm256_shuffle_ps(_mm256_castpd_ps(w.half[0].raw), _mm256_castpd_ps(w.half[1].raw), kPick))};
#else
  if constexpr (kHigh) return hn::ConcatOdd(du, hn::BitCast(du, w.half[1]), hn::BitCast(du, w.half[0]));
  return hn::ConcatEven(du, hn::BitCast(du, w.half[1]), hn::BitCast(du, w.half[0]));
#endif
}

HWY_INLINE VU inLaneOrder(VU words) {
#if HWY_TARGET == HWY_AVX2
  return VU{_mm256_permute4x64_epi64(words.raw, _MM_SHUFFLE(3, 1, 2, 0))};
#else
  return words;
#endif
}

// The doubles of `table` at `index` for half h of the lanes; with AVX2
// gathered by the 32-bit indices themselves.
HWY_INLINE V gatherHalf(const double* table, VI index, std::size_t h) {
#if HWY_TARGET == HWY_SCALAR
  (void)h;
  return hn::GatherIndex(D(), table, hn::PromoteTo(DI64(), index));
#elif HWY_TARGET == HWY_AVX2
  const __m128i half = h == 0 ? _mm256_castsi256_si128(index.raw) : _mm256_extracti128_si256(index.raw, 1);
  return V{_mm256_i32gather_pd(table, half, 8)};
#else
  const DIH dih;
  return hn::GatherIndex(D(), table, h == 0 ? hn::PromoteTo(DI64(), hn::LowerHalf(dih, index))
                                            : hn::PromoteTo(DI64(), hn::UpperHalf(dih, index)));
#endif
}

// The step is tried whole, as the scalar step tries it in host floats: no
// operation tests its result; each notes it in the lanes' running check, and
// the check at the end of the step says for each lane whether every result
// was one Single gives alike. A lane that fails has its step done again by
// the scalar step from the state before it.
//
// `high` is the largest magnitude's bits, which must stay below 2^127's (an
// infinity and a not-a-number, the results of a division by 0 and of the
// root of a negative value, show there too); `low` the least of the
// magnitude's bits less one, which must be at least 2^-126's: that passes
// results above 2^-126 and 0 (whose bits less one wrap to the top), and
// fails the rest. A float result of 0 is Single's 0: a float sum is 0 only
// where the exact sum is, a float product or quotient only where it is 0 or
// below 2^-149, where Single's is 0 too, and a root only of 0. Its sign may
// be negative where Single's 0 has none; a zero's sign changes no result
// but a zero's (a division by it fails anyway, and the sine and arctangent
// of either zero are taken as 0), so the stored fields are made +0 at the
// end. `estimates` holds both tests of the estimates (see noteEstimate),
// in the order of wordsOf.
struct Check {
  VU high, low, estimates;
};

// Both tests of an estimate in one least value, which must be at least
// kClearFloor, the high word of 2^-122: a midpoint position p (below 2^29)
// is clear above 2 * kLaneMidpointSlack, which p + kPositionRaise (below
// 2^31) shows; the estimate's high word less one is at least kClearFloor
// where the estimate is 0 (the word wraps to the top) or at least 2^-122
// (1 + 2^-20), which passes every estimate laneRoundsClear passes but a few
// just above 2^-122.
constexpr std::uint32_t kClearFloor = kLaneSmallestClearHigh;
constexpr std::uint32_t kPositionRaise = kClearFloor - 2 * static_cast<std::uint32_t>(kLaneMidpointSlack) - 1;

HWY_INLINE void reset(Check& c) {
  const DU du;
  c.high = hn::Zero(du);
  c.low = hn::Set(du, ~0U);
  c.estimates = hn::Set(du, ~0U);
}

HWY_INLINE MF clear(const Check& c) {
  const DU du;
  const auto ok = hn::And(hn::And(hn::Gt(hn::Set(du, 0x7f00'0000U), c.high), hn::Gt(c.low, hn::Set(du, 0x007f'ffffU))),
                          hn::Gt(inLaneOrder(c.estimates), hn::Set(du, kClearFloor - 1)));
  return hn::RebindMask(DF(), ok);
}

HWY_INLINE void note(Check& c, VF result) {
  const DU du;
  const VU magnitude = hn::And(hn::BitCast(du, result), hn::Set(du, 0x7fff'ffffU));
  c.high = hn::Max(c.high, magnitude);
  c.low = hn::Min(c.low, hn::Sub(magnitude, hn::Set(du, 1U)));
}

// Notes an estimate (not negative) as laneRoundsClear decides it.
HWY_INLINE void noteEstimate(Check& c, const Wide& estimate) {
  const DU du;
  namespace bd = boomerang::detail;
  constexpr auto kToPosition = static_cast<std::uint32_t>(kLaneMidpointSlack - bd::kMidpoint);
  const VU position = hn::And(hn::Add(wordsOf<false>(estimate), hn::Set(du, kToPosition)), hn::Set(du, 0x1fff'ffffU));
  const VU magnitude = hn::Sub(wordsOf<true>(estimate), hn::Set(du, 1U));
  c.estimates = hn::Min(c.estimates, hn::Min(hn::Add(position, hn::Set(du, kPositionRaise)), magnitude));
}

// The lanes' estimates (LaneEstimates.h) over double vectors: MulAdd is
// fused where the instruction set has it.
struct VectorOps {
  static HWY_INLINE V constant(double c) { return hn::Set(D(), c); }
  static HWY_INLINE V add(V a, V b) { return hn::Add(a, b); }
  static HWY_INLINE V sub(V a, V b) { return hn::Sub(a, b); }
  static HWY_INLINE V mul(V a, V b) { return hn::Mul(a, b); }
  static HWY_INLINE V div(V a, V b) { return hn::Div(a, b); }
  static HWY_INLINE V mulAdd(V a, V b, V c) { return hn::MulAdd(a, b, c); }
};

#include "lanes/LaneEstimatesBody.h"  // IWYU pragma: keep

// The whole quarters of `quarters` (from 0 to 2^25, or not a number, whose
// lane fails anyway), truncated: no fix for values beyond the integers.
HWY_INLINE VI wholeQuartersOf(VF quarters) {
#if HWY_TARGET == HWY_AVX2
  return VI{_mm256_cvttps_epi32(quarters.raw)};
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
  return VI{_mm_cvttps_epi32(quarters.raw)};
#else
  return hn::ConvertTo(DI(), quarters);
#endif
}

// The sine of `allQuarters` quarter turns (not negative), with the sign
// bit of `sign` (the angle's, or the cosine's quarters') turned over in the
// second half of the turn: the fold of detail::sinEstimateOfQuarters, in
// the host float operations it is written in (each exact), the lanes'
// estimate of the folded quarter and its rounding, the estimate noted.
// Bit 0 of the whole quarters, shifted to the sign, says whether the angle
// falls in its quarter; bit 1 whether it lies in the second half.
HWY_INLINE VF sineOfQuarters(Check& c, VF allQuarters, VF sign) {
  const DF df;
  const VF quarters = hn::Min(allQuarters, hn::Set(df, 0x1p25F));
  const VI wholeBits = wholeQuartersOf(quarters);
  const VF part = hn::Sub(quarters, hn::ConvertTo(df, wholeBits));
  // The blends of SSE4 and later read the sign bit alone; the others need
  // every bit of the lane.
  const VF fallingPart = hn::Sub(hn::Set(df, 1.0F), part);
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4 || HWY_TARGET <= HWY_AVX3
  const VF q = hn::IfNegativeThenElse(hn::BitCast(df, hn::ShiftLeft<31>(wholeBits)), fallingPart, part);
#else
  const MF odd = hn::RebindMask(df, hn::MaskFromVec(hn::BroadcastSignBit(hn::ShiftLeft<31>(wholeBits))));
  const VF q = hn::IfThenElse(odd, fallingPart, part);
#endif
  Wide estimate = widen(q);
  for (V& h : estimate.half) h = laneQuarterSine<VectorOps>(h);
  const VF rounded = narrow(estimate);
  noteEstimate(c, estimate);
  const VF secondHalf = hn::BitCast(df, hn::ShiftLeft<30>(wholeBits));
  return hn::Xor(rounded, hn::And(hn::Xor(sign, secondHalf), hn::Set(df, -0.0F)));
}

// |a| in quarter turns: the float product of two floats is the rounded
// double product, as detail::quartersOfMagnitude has it.
HWY_INLINE VF quartersOf(VF a) {
  return hn::Mul(hn::Abs(a), hn::Set(DF(), boomerang::detail::kQuartersPerRadian));
}

HWY_INLINE VF cosineOf(Check& c, VF quarters) {
  const DF df;
  const VF cosineQuarters = hn::Sub(hn::Set(df, 1.0F), quarters);
  return sineOfQuarters(c, hn::Abs(cosineQuarters), cosineQuarters);
}

// The reduction of detail::atanEstimate: the centre from |a|'s exponent and
// top three significand bits, which are the double's too, and its
// arctangent gathered; then the lanes' estimate (laneArctangent).
// From 2^31 on, beyond the table, the lane fails: bits of 2^31 and above,
// raised by 2^127's less 2^31's, reach 2^127's in `high`.
HWY_INLINE VF arctangentOf(Check& c, VF a) {
  const DF df;
  const DU du;
  const DI di;
  namespace bd = boomerang::detail;
  constexpr std::int32_t kFirst = (127 + bd::kAtanLowExponent) << 3;
  constexpr std::uint32_t kBeyond = static_cast<std::uint32_t>(kFirst + bd::kAtanCentres - 1) << 20;  // 2^31
  static_assert(kBeyond == 0x4f00'0000U);
  const VF x = hn::Abs(a);
  const VU bits = hn::BitCast(du, x);
  c.high = hn::Max(c.high, hn::Add(bits, hn::Set(du, 0x7f00'0000U - kBeyond)));
  const VI top = hn::BitCast(di, hn::ShiftRight<20>(bits));
  const VI index = hn::Min(hn::Max(hn::Sub(top, hn::Set(di, kFirst - 1)), hn::Zero(di)), hn::Set(di, bd::kAtanCentres - 1));
  // binade * (1 + (2j + 1) / 16) for the top bits j; 0 below the table.
  const VF centre = hn::IfThenZeroElse(hn::RebindMask(df, hn::Eq(index, hn::Zero(di))),
                                       hn::BitCast(df, hn::Or(hn::And(bits, hn::Set(du, 0xfff0'0000U)),
                                                              hn::Set(du, 0x0008'0000U))));
  const Wide xs = widen(x);
  const Wide centres = widen(centre);
  // Each entry of the table is a centre and its arctangent.
  const double* table = &bd::kAtanTable[0].atanOfCentre;
  static_assert(sizeof(bd::AtanCentre) == 2 * sizeof(double));
  const VI entry = hn::Add(index, index);
  Wide estimate;
  for (std::size_t h = 0; h < kHalves; ++h) {
    const V atanOfCentre = gatherHalf(table, entry, h);
    estimate.half[h] = laneArctangent<VectorOps>(xs.half[h], centres.half[h], atanOfCentre);
  }
  const VF rounded = narrow(estimate);
  noteEstimate(c, estimate);
  return hn::Xor(rounded, hn::And(a, hn::Set(df, -0.0F)));
}

// Several vectors of lanes side by side: each operation is done on all of
// them before the next one starts, so that the long chains of dependent
// operations of the step overlap in the processor. Two, but one with AVX2,
// whose sixteen registers the second vector's values and check overflow
// (bench-explore's Lanes_*_VsYardstick compares the choices: with AVX2 one
// vector flies 12% faster, with SSE4 two vectors 7% faster); more run out
// of registers.
constexpr std::size_t kVectors = HWY_TARGET == HWY_AVX2 ? 1 : 2;

struct Checks {
  Check part[kVectors];
};

// A value in every lane, and the check its results are noted in: the
// step's, or none for a constant and what is made of constants alone (the
// few products of the step's constants, all well inside the range).
struct Num {
  VF part[kVectors];
  Checks* check = nullptr;
  // The value's sine and cosine where they are known already; only the
  // lay-down angle, as loaded, has them (an assignment replaces them too).
  const SineCosineParts<kVectors>* known = nullptr;

  Num() = default;
  Num(Single value) {  // NOLINT: a constant in every lane
    for (VF& p : part) p = hn::Set(DF(), static_cast<float>(value.toDouble()));
  }
};

struct Condition {
  MF part[kVectors];
  Checks* check = nullptr;
};

HWY_INLINE Checks* checkOf(const Num& a, const Num& b) { return a.check != nullptr ? a.check : b.check; }

template <class F>
HWY_INLINE Num noted(const Num& a, const Num& b, F f) {
  Num r;
  r.check = checkOf(a, b);
  for (std::size_t k = 0; k < kVectors; ++k) {
    r.part[k] = f(a.part[k], b.part[k]);
    if (r.check != nullptr) note(r.check->part[k], r.part[k]);
  }
  return r;
}

HWY_INLINE Num operator+(const Num& a, const Num& b) { return noted(a, b, [](VF x, VF y) { return hn::Add(x, y); }); }
HWY_INLINE Num operator-(const Num& a, const Num& b) { return noted(a, b, [](VF x, VF y) { return hn::Sub(x, y); }); }
HWY_INLINE Num operator*(const Num& a, const Num& b) { return noted(a, b, [](VF x, VF y) { return hn::Mul(x, y); }); }
// The portable forms divide in C++ floats, where a division by 0 is not to
// be relied on: there a zero divisor gives a not-a-number instead, which
// fails in `high` as the infinity or not-a-number of the vector forms does.
HWY_INLINE VF divide(VF x, VF y) {
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
  const DF df;
  const MF zero = hn::Eq(y, hn::Zero(df));
  return hn::IfThenElse(zero, hn::Set(df, std::numeric_limits<float>::quiet_NaN()),
                        hn::Div(x, hn::IfThenElse(zero, hn::Set(df, 1.0F), y)));
#else
  return hn::Div(x, y);
#endif
}

HWY_INLINE Num operator/(const Num& a, const Num& b) { return noted(a, b, [](VF x, VF y) { return divide(x, y); }); }
// Exact; a negative zero may come of it (see Check).
HWY_INLINE Num operator-(const Num& a) {
  Num r;
  r.check = a.check;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = hn::Neg(a.part[k]);
  return r;
}

HWY_INLINE Condition operator>(const Num& a, const Num& b) {
  Condition c;
  c.check = checkOf(a, b);
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Gt(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE Condition operator==(const Num& a, const Num& b) {
  Condition c;
  c.check = checkOf(a, b);
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Eq(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE Condition operator!(const Condition& c) {
  Condition r;
  r.check = c.check;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = hn::Not(c.part[k]);
  return r;
}

// The root of a negative value is a not-a-number, which fails in `high`;
// that of 0 is 0 and that of any other value the lanes hold lies between
// 2^-64 and 2^64, so that `low` needs no note.
HWY_INLINE Num sqrt(const Num& a) {
  Num r;
  r.check = a.check;
  const DU du;
  for (std::size_t k = 0; k < kVectors; ++k) {
    r.part[k] = hn::Sqrt(a.part[k]);
    Check& c = r.check->part[k];
    c.high = hn::Max(c.high, hn::And(hn::BitCast(du, r.part[k]), hn::Set(du, 0x7fff'ffffU)));
  }
  return r;
}

HWY_INLINE Num sin(const Num& a) {
  Num r;
  r.check = a.check;
  if (a.known != nullptr) {
    for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = a.known->sine[k];
    return r;
  }
  for (std::size_t k = 0; k < kVectors; ++k) {
    r.part[k] = sineOfQuarters(a.check->part[k], quartersOf(a.part[k]), a.part[k]);
  }
  return r;
}

HWY_INLINE Num cos(const Num& a) {
  Num r;
  r.check = a.check;
  if (a.known != nullptr) {
    for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = a.known->cosine[k];
    return r;
  }
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = cosineOf(a.check->part[k], quartersOf(a.part[k]));
  return r;
}

struct NumSineCosine {
  Num sine;
  Num cosine;
};

HWY_INLINE NumSineCosine sinCos(const Num& a) {
  NumSineCosine r;
  r.sine.check = r.cosine.check = a.check;
  if (a.known != nullptr) {
    for (std::size_t k = 0; k < kVectors; ++k) {
      r.sine.part[k] = a.known->sine[k];
      r.cosine.part[k] = a.known->cosine[k];
    }
    return r;
  }
  for (std::size_t k = 0; k < kVectors; ++k) {
    const VF quarters = quartersOf(a.part[k]);
    r.sine.part[k] = sineOfQuarters(a.check->part[k], quarters, a.part[k]);
    r.cosine.part[k] = cosineOf(a.check->part[k], quarters);
  }
  return r;
}

HWY_INLINE Num atan(const Num& a) {
  Num r;
  r.check = a.check;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = arctangentOf(a.check->part[k], a.part[k]);
  return r;
}

// A zero cosine makes an infinity or a not-a-number, which fails in `high`.
HWY_INLINE Num tangentOf(const Num& sine, const Num& cosine) { return sine / cosine; }

// The flip is left to the scalar step: its lanes fail, with all of `high`'s
// bits set, which no result sets (a magnitude's top bit is clear, and the
// arctangent's raised bits stay below 0xb000'0000).
HWY_INLINE bool planeTips(const Condition& tips) {
  const DU du;
  for (std::size_t k = 0; k < kVectors; ++k) {
    Check& c = tips.check->part[k];
    c.high = hn::Or(c.high, hn::VecFromMask(du, hn::RebindMask(du, tips.part[k])));
  }
  return false;
}

HWY_INLINE MF tipped(const Check& c) {
  const DU du;
  return hn::RebindMask(DF(), hn::Eq(c.high, hn::Set(du, ~0U)));
}

// The lanes of a mask as bits, from `offset` on.
HWY_INLINE std::uint64_t bitsOf(MF m, std::size_t offset) {
  std::uint8_t bits[8] = {};
  hn::StoreMaskBits(DF(), m, bits);
  std::uint64_t one = 0;
  for (std::size_t b = 0; b < sizeof bits; ++b) one |= static_cast<std::uint64_t>(bits[b]) << (8 * b);
  return one << offset;
}

// The flight step's statements, compiled here for this instruction set.
#include "flight/FlightStatementsBody.h"  // IWYU pragma: keep

using LaneState = FlightStateOf<Num>;

// The sine and cosine of each lane's lay-down angle, taken once a throw in
// Single: they are the values the step's estimates give wherever they are
// clear, and those the scalar step gives everywhere. Where one is not a
// float, it is a not-a-number, which fails the lane's every step in `high`.
using detail::LayDownRows;

inline void setLayDown(LayDownRows& rows, std::size_t lane, Single angle) {
  const SineAndCosine both = boomerang::sinCos(angle);
  const auto asFloat = [](Single v) {
    const auto f = static_cast<float>(v.toDouble());
    return static_cast<double>(f) == v.toDouble() ? f : std::numeric_limits<float>::quiet_NaN();
  };
  rows.sine[lane] = asFloat(both.sine);
  rows.cosine[lane] = asFloat(both.cosine);
}

// One step for every lane from the rows `before` into the rows `after`;
// returns the lanes whose step failed the check, and in `tips` those of
// them whose plane of travel tips.
// Flattened for speed, so that the check and every value stay in registers;
// not under the address sanitizer, whose build of the flattened step takes
// minutes and is not timed anyway.
#if defined(__SANITIZE_ADDRESS__)
#define BOOMERANG_LANES_FLATTEN
#else
#define BOOMERANG_LANES_FLATTEN HWY_FLATTEN
#endif
HWY_NOINLINE BOOMERANG_LANES_FLATTEN std::uint64_t stepLanes(const detail::LaneRows& before, detail::LaneRows& after,
                                                                 const LayDownRows& layDown, std::uint64_t& tips) {
  const DF df;
  const std::size_t vector = hn::Lanes(df);
  Checks checks;
  for (Check& c : checks.part) reset(c);
  LaneState s;
  loadFields(before, s);
  forEachField([&](auto, Num& field) { field.check = &checks; }, s);
  SineCosineParts<kVectors> layDownParts;
  loadLayDown(layDown, layDownParts);
  s.layDownAngle.known = &layDownParts;
  HWY_NAMESPACE::flightStatements(s);  // this instruction set's, not the scalar step's
  std::uint64_t failed = 0;
  tips = 0;
  for (std::size_t k = 0; k < kVectors; ++k) {
    // x + 0 is x, and -0 + 0 is +0.
    storeFields(s, k, after, [&](VF v) { return hn::Add(v, hn::Zero(df)); });
    failed |= bitsOf(hn::Not(clear(checks.part[k])), k * vector);
    tips |= bitsOf(tipped(checks.part[k]), k * vector);
  }
  return failed;
}

struct Lane {
  std::size_t throwIndex = 0;
  std::uint64_t start = 0;  // the loop's step at the throw's launch
};

// The lanes whose float z is above 0, from `width` lanes of rows.
HWY_INLINE std::uint64_t aboveGround(const detail::LaneRows& rows, std::size_t width) {
  const DF df;
  std::uint64_t above = 0;
  for (std::size_t c = 0; c < width; c += hn::Lanes(df)) {
    above |= bitsOf(hn::Gt(hn::Load(df, rows.row[detail::kRowOfZ] + c), hn::Zero(df)), c);
  }
  return above;
}

// The states after a step: each lane's row, or its state where it is held.
struct LaneStates {
  const detail::LaneRows* rows;
  const std::array<FlightState, detail::kMaxLanes>* held;
  std::uint64_t heldLanes;

  bool isHeld(std::size_t l) const { return ((heldLanes >> l) & 1U) != 0; }
  FlightState state(std::size_t l) const { return isHeld(l) ? (*held)[l] : detail::fromRows(*rows, l); }
  double value(std::size_t f, std::size_t l) const {
    return isHeld(l) ? ((*held)[l].*kStateFields[f].member).toDouble() : static_cast<double>(rows->row[f][l]);
  }
};

// Hands every state to a sink.
struct SinkOutput {
  FlightSink* sink;

  void launch(std::size_t /*lane*/, std::size_t i, const FlightState& s) { sink->state(i, s); }
  void fault(std::size_t /*lane*/, std::size_t i, const Fault& f, const FlightState& stopped) {
    sink->end(i, f, stopped);
  }
  // The lanes in `stepped` have their new state in `states`.
  void steps(const LaneStates& states, std::uint64_t stepped, const std::array<Lane, detail::kMaxLanes>& lanes,
             std::size_t width) {
    for (std::size_t l = 0; l < width; ++l) {
      if ((stepped >> l) & 1U) sink->state(lanes[l].throwIndex, states.state(l));
    }
  }
  void end(std::size_t /*lane*/, std::size_t i, const FlightState& last) { sink->end(i, std::nullopt, last); }
};

// The summary of each throw, gathered in lanes from the rows of states as
// a summarizer gathers it from the states one by one, by the same geometry
// to the same bits: every step that stays above the ground in vectors, the
// step that reaches the ground, one in a flight, lane by lane.
struct SummaryOutput {
  ThrowSummary* summaries;
  TrackColumns tracks{};
  std::array<std::optional<TouchDown>, detail::kMaxLanes> touchDowns{};

  void launch(std::size_t l, std::size_t /*i*/, const FlightState& s) {
    tracks.setTrack(l, boomerang::summary::startTrack<double>({s.x.toDouble(), s.y.toDouble(), s.z.toDouble()},
                                                       s.orientation.toDouble()));
    touchDowns[l].reset();
  }

  void fault(std::size_t l, std::size_t i, const Fault& f, const FlightState& /*stopped*/) {
    summaries[i] = summaryOf(tracks.trackOf(l), f.kind, touchDowns[l]);
    summaries[i].faultSite = f.site;
  }
  void end(std::size_t l, std::size_t i, const FlightState& /*last*/) {
    summaries[i] = summaryOf(tracks.trackOf(l), std::nullopt, touchDowns[l]);
  }

  // The step of one lane onto the ground.
  void ground(std::size_t l, double x, double y, double z, double orientation) {
    boomerang::summary::Track<double> track = tracks.trackOf(l);
    touchDowns[l] = boomerang::summary::addLastState(track, {x, y, z}, orientation);
    tracks.setTrack(l, track);
  }

  // The fields the summary reads, in doubles: the rows' floats, and the
  // held lanes' states.
  enum StagedField : std::size_t { kStagedX, kStagedY, kStagedZ, kStagedOrientation, kStagedCount };
  struct alignas(64) Staged {
    double row[kStagedCount][detail::kMaxLanes];
  };

  void steps(const LaneStates& states, std::uint64_t stepped, const std::array<Lane, detail::kMaxLanes>&,
             std::size_t width) {
    const D d;
    const hn::Rebind<float, D> dfloats;
    const std::size_t vector = hn::Lanes(d);
    constexpr std::size_t kFieldOf[kStagedCount] = {fieldIndex(&FlightState::x), fieldIndex(&FlightState::y),
                                                    fieldIndex(&FlightState::z),
                                                    fieldIndex(&FlightState::orientation)};
    Staged staged;
    for (std::size_t j = 0; j < kStagedCount; ++j) {
      for (std::size_t c = 0; c < width; c += vector) {
        hn::Store(hn::PromoteTo(d, hn::LoadU(dfloats, states.rows->row[kFieldOf[j]] + c)), d, staged.row[j] + c);
      }
    }
    for (std::uint64_t h = states.heldLanes & stepped; h != 0; h &= h - 1) {
      const auto l = static_cast<std::size_t>(__builtin_ctzll(h));
      for (std::size_t j = 0; j < kStagedCount; ++j) staged.row[j][l] = states.value(kFieldOf[j], l);
    }
    std::uint64_t grounding = 0;
    for (std::size_t l = 0; l < width; ++l) {
      if (((stepped >> l) & 1U) && !(staged.row[kStagedZ][l] > 0)) grounding |= std::uint64_t{1} << l;
    }
    tracks.stepAboveGround(stepped & ~grounding, width, [&](std::size_t c) {
      const auto at = [&](StagedField j) { return LaneDouble(hn::Load(d, staged.row[j] + c)); };
      return LanePosition{{at(kStagedX), at(kStagedY), at(kStagedZ)}, at(kStagedOrientation)};
    });
    for (std::size_t l = 0; l < width; ++l) {
      if ((grounding >> l) & 1U) {
        ground(l, staged.row[kStagedX][l], staged.row[kStagedY][l], staged.row[kStagedZ][l],
               staged.row[kStagedOrientation][l]);
      }
    }
  }
};

template <class Output>
void FlyThrowsInto(const LaneThrow* throws, std::size_t count, int stepLimit, Output& output, LaneCounts* counts) {
  const std::size_t width = hn::Lanes(DF()) * kVectors;
  // The states before the step and after it; they change places each step.
  detail::LaneRows buffers[2];
  std::memset(&buffers, 0, sizeof buffers);
  detail::LaneRows* before = &buffers[0];
  detail::LaneRows* after = &buffers[1];
  std::array<Lane, detail::kMaxLanes> lanes{};
  static_assert(detail::kMaxLanes <= 64);
  // A lane whose state has a value that is not a float (a single value
  // below the host float's normal range) is held: its state is kept here,
  // and its steps are the scalar step's until it is a float again.
  std::array<FlightState, detail::kMaxLanes> held{};
  LayDownRows layDown{};
  std::uint64_t heldLanes = 0;
  const auto settle = [&](std::size_t l, const FlightState& state, detail::LaneRows& rows) {
    const std::uint64_t bit = std::uint64_t{1} << l;
    if (detail::toRows(state, rows, l)) {
      heldLanes &= ~bit;
    } else {
      heldLanes |= bit;
      held[l] = state;
    }
  };
  std::size_t next = 0;
  // The lanes flying a throw, and the loop's steps so far; a throw ends at
  // the step limit, at its lane's start plus the limit, and `deadline` is
  // the earliest such step of the lanes.
  std::uint64_t activeLanes = 0;
  std::uint64_t step = 0;
  const auto limit = static_cast<std::uint64_t>(std::max(stepLimit, 0));
  std::uint64_t deadline = ~std::uint64_t{0};
  // Gives a lane the next throw that needs a step, its launch state into
  // `rows`; a throw that is down already at its launch ends at once.
  const auto refill = [&](std::size_t l, detail::LaneRows& rows) {
    const std::uint64_t bit = std::uint64_t{1} << l;
    activeLanes &= ~bit;
    while (next < count) {
      const std::size_t i = next++;
      const FlightState launch = makeLaunchState(throws[i].parameters, throws[i].plotMode);
      output.launch(l, i, launch);
      if (!(launch.z > Single(0)) || stepLimit <= 0) {
        output.end(l, i, launch);
        continue;
      }
      settle(l, launch, rows);
      setLayDown(layDown, l, launch.layDownAngle);
      lanes[l] = Lane{i, step};
      activeLanes |= bit;
      deadline = std::min(deadline, step + limit);
      return;
    }
  };
  const auto eachLane = [](std::uint64_t bits, auto f) {
    for (; bits != 0; bits &= bits - 1) f(static_cast<std::size_t>(__builtin_ctzll(bits)));
  };
  for (std::size_t l = 0; l < width; ++l) refill(l, *before);
  while (activeLanes != 0) {
    std::uint64_t tips = 0;
    const std::uint64_t redo = (stepLanes(*before, *after, layDown, tips) | heldLanes) & activeLanes;
    counts->laneSteps += static_cast<std::uint64_t>(__builtin_popcountll(activeLanes));
    counts->scalarSteps += static_cast<std::uint64_t>(__builtin_popcountll(redo));
    counts->tippedSteps += static_cast<std::uint64_t>(__builtin_popcountll(redo & tips));
    // The lanes that took a step; a fault ends its throw instead.
    std::uint64_t faulted = 0;
    eachLane(redo, [&](std::size_t l) {
      FlightState state = ((heldLanes >> l) & 1U) != 0 ? held[l] : detail::fromRows(*before, l);
      // The step in host floats would fail as the lanes' did, but where
      // the plane of travel tips: the rest are done in Single at once.
      try {
        if (((tips >> l) & 1U) != 0) {
          stepFlight(state);
        } else {
          stepFlightInSingle(state);
        }
      } catch (const Fault& fault) {
        output.fault(l, lanes[l].throwIndex, fault, state);
        faulted |= std::uint64_t{1} << l;
        return;
      }
      settle(l, state, *after);
    });
    ++step;
    const std::uint64_t stepped = activeLanes & ~faulted;
    const LaneStates states{after, &held, heldLanes};
    output.steps(states, stepped, lanes, width);
    std::uint64_t above = aboveGround(*after, width);
    eachLane(heldLanes & stepped, [&](std::size_t l) {
      const std::uint64_t bit = std::uint64_t{1} << l;
      above = held[l].z > Single(0) ? above | bit : above & ~bit;
    });
    std::uint64_t ending = stepped & ~above;
    if (step >= deadline) {
      eachLane(stepped, [&](std::size_t l) {
        if (step - lanes[l].start >= limit) ending |= std::uint64_t{1} << l;
      });
    }
    eachLane(ending, [&](std::size_t l) { output.end(l, lanes[l].throwIndex, states.state(l)); });
    if (step >= deadline) {
      deadline = ~std::uint64_t{0};
      eachLane(activeLanes & ~(ending | faulted), [&](std::size_t l) { deadline = std::min(deadline, lanes[l].start + limit); });
    }
    eachLane(ending | faulted, [&](std::size_t l) { refill(l, *after); });
    std::swap(before, after);
  }
}

void FlyThrows(const LaneThrow* throws, std::size_t count, int stepLimit, FlightSink* sink, LaneCounts* counts) {
  SinkOutput output{sink};
  FlyThrowsInto(throws, count, stepLimit, output, counts);
}

void SummarizeThrows(const LaneThrow* throws, std::size_t count, int stepLimit, ThrowSummary* summaries,
                     LaneCounts* counts) {
  SummaryOutput output{summaries};
  FlyThrowsInto(throws, count, stepLimit, output, counts);
}

std::size_t Width() { return hn::Lanes(DF()) * kVectors; }

}  // namespace boomerang::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace boomerang::lanes {
namespace {

using FlyThrowsFunction = decltype(&HWY_NAMESPACE::FlyThrows);
using SummarizeThrowsFunction = decltype(&HWY_NAMESPACE::SummarizeThrows);
using WidthFunction = decltype(&HWY_NAMESPACE::Width);
constexpr LaneEntry<FlyThrowsFunction> kFlyThrows[] = BOOMERANG_LANE_TABLE(boomerang::lanes, FlyThrows);
constexpr LaneEntry<SummarizeThrowsFunction> kSummarizeThrows[] =
    BOOMERANG_LANE_TABLE(boomerang::lanes, SummarizeThrows);
constexpr LaneEntry<WidthFunction> kWidth[] = BOOMERANG_LANE_TABLE(boomerang::lanes, Width);

}  // namespace

LaneCounts flyThrows(std::span<const LaneThrow> throws, int stepLimit, FlightSink& sink) {
  LaneCounts counts;
  laneEntryFor(kFlyThrows, chosenLaneTarget())(throws.data(), throws.size(), stepLimit, &sink, &counts);
  return counts;
}

std::vector<ThrowSummary> summarizeThrows(std::span<const LaneThrow> throws, int stepLimit, LaneCounts* counts) {
  std::vector<ThrowSummary> summaries(throws.size());
  LaneCounts local;
  laneEntryFor(kSummarizeThrows, chosenLaneTarget())(throws.data(), throws.size(), stepLimit, summaries.data(),
                                                       counts != nullptr ? counts : &local);
  return summaries;
}

std::vector<std::int64_t> laneTargets() {
  std::vector<std::int64_t> targets;
  for (std::int64_t t = supportedLaneTargets(); t != 0; t = t & (t - 1)) targets.push_back(t & -t);
  return targets;  // lowest bit first: the widest
}

std::string laneTargetName(std::int64_t target) { return hwy::TargetName(target); }

std::int64_t currentLaneTarget() { return chosenLaneTarget(); }

bool lanesOutrunScalar() {
  const std::int64_t target = currentLaneTarget();
  return target != HWY_SCALAR && target != HWY_EMU128;
}

std::size_t laneWidth() { return laneEntryFor(kWidth, chosenLaneTarget())(); }

}  // namespace boomerang::lanes
#endif
