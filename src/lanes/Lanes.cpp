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
#include <utility>

#include "flight/FlightStatements.h"
#include "flight/FlightStep.h"
#include "lanes/Lanes.h"

#ifndef BOOMERANG_LANES_ONCE
#define BOOMERANG_LANES_ONCE
namespace boomerang::lanes::detail {

// The arctangent's table split into its two columns, for gathering.
struct AtanColumns {
  std::array<double, boomerang::detail::kAtanCentres> centre{};
  std::array<double, boomerang::detail::kAtanCentres> atanOfCentre{};
};

inline const AtanColumns& atanColumns() {
  static const AtanColumns columns = [] {
    AtanColumns c;
    for (int i = 0; i < boomerang::detail::kAtanCentres; ++i) {
      c.centre[static_cast<std::size_t>(i)] = boomerang::detail::kAtanTable[static_cast<std::size_t>(i)].centre;
      c.atanOfCentre[static_cast<std::size_t>(i)] =
          boomerang::detail::kAtanTable[static_cast<std::size_t>(i)].atanOfCentre;
    }
    return c;
  }();
  return columns;
}

// The state of every lane, one row of lane values per field.
constexpr std::size_t kFields = 15;
constexpr std::size_t kMaxLanes = 32;
struct alignas(64) LaneRows {
  double row[kFields][kMaxLanes];
};

inline void toRows(const FlightState& s, LaneRows& rows, std::size_t lane) {
  const Single* field = &s.speed;
  for (std::size_t f = 0; f < kFields; ++f) rows.row[f][lane] = field[f].toDouble();
}

inline FlightState fromRows(const LaneRows& rows, std::size_t lane) {
  FlightState s;
  Single* field = &s.speed;
  for (std::size_t f = 0; f < kFields; ++f) field[f] = boomerang::detail::SingleAccess::make(rows.row[f][lane]);
  return s;
}

}  // namespace boomerang::lanes::detail
#endif

HWY_BEFORE_NAMESPACE();
namespace boomerang::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
using DI = hn::RebindToSigned<D>;
using DF = hn::Rebind<float, D>;

// Lanes whose step is left to the scalar step because the plane of travel tips.
thread_local std::uint64_t tippedLanes = 0;

// A single value in each lane of one vector, and the lanes where it or anything it was
// computed from left the fast range.
struct One {
  V v;
  M bad;

  One() : v(hn::Zero(D())), bad(hn::FirstN(D(), 0)) {}
  One(V value, M badLanes) : v(value), bad(badLanes) {}
  One(Single value) : v(hn::Set(D(), value.toDouble())), bad(hn::FirstN(D(), 0)) {}  // NOLINT: a constant
};

struct OneCondition {
  M m;
};

// Rounds each lane's double result once to single precision. A result the
// host float conversion rounds alike, strictly between 2^-126 and 2^127 once
// converted, is that conversion; anything else (0 among them) is left to the
// scalar step. No operation on values in that range makes an infinity or a
// not-a-number but a division by 0 and the root of a negative number, which
// flag their lanes themselves.
HWY_INLINE One rounded(V exact, M bad) {
  const D d;
  const V back = hn::PromoteTo(d, hn::DemoteTo(DF(), exact));
  const V magnitude = hn::Abs(back);
  const M outside = hn::Or(hn::Le(magnitude, hn::Set(d, 0x1p-126)), hn::Ge(magnitude, hn::Set(d, 0x1p127)));
  return One(back, hn::Or(bad, outside));
}

// A result that is exactly 0 in double is 0, not negative, without a fault:
// values in the range never multiply or divide to a double 0 unless a factor
// or the dividend is 0, and a sum is exactly 0 only where its rounding is
// exact too. That is common in the first step, where angles of 0 meet.
HWY_INLINE One roundedOrZero(V exact, M bad) {
  const M zero = hn::Eq(exact, hn::Zero(D()));
  const One r = rounded(exact, bad);
  return One(hn::IfThenZeroElse(zero, r.v), hn::Or(bad, hn::AndNot(zero, r.bad)));
}

HWY_INLINE One operator+(One a, One b) { return roundedOrZero(hn::Add(a.v, b.v), hn::Or(a.bad, b.bad)); }
HWY_INLINE One operator-(One a, One b) { return roundedOrZero(hn::Sub(a.v, b.v), hn::Or(a.bad, b.bad)); }
HWY_INLINE One operator*(One a, One b) { return roundedOrZero(hn::Mul(a.v, b.v), hn::Or(a.bad, b.bad)); }
HWY_INLINE One operator/(One a, One b) {
  const D d;
  const M zeroDivisor = hn::Eq(b.v, hn::Zero(d));
  const V divisor = hn::IfThenElse(zeroDivisor, hn::Set(d, 1.0), b.v);
  return roundedOrZero(hn::Div(a.v, divisor), hn::Or(hn::Or(a.bad, b.bad), zeroDivisor));
}
// 0 - 0 is +0, and 0 - x is exactly -x.
HWY_INLINE One operator-(One a) { return One(hn::Sub(hn::Zero(D()), a.v), a.bad); }
HWY_INLINE OneCondition operator>(One a, One b) { return {hn::Gt(a.v, b.v)}; }
HWY_INLINE OneCondition operator==(One a, One b) { return {hn::Eq(a.v, b.v)}; }
HWY_INLINE OneCondition operator!(OneCondition c) { return {hn::Not(c.m)}; }

HWY_INLINE V hostRound(V x) { return hn::PromoteTo(D(), hn::DemoteTo(DF(), x)); }

// Whether each estimate rounds clear of a float rounding midpoint; see
// detail::roundsClear in the arithmetic.
HWY_INLINE M roundsClear(V estimate) {
  const D d;
  const DI di;
  const auto bits = hn::BitCast(di, estimate);
  const auto position = hn::And(hn::Add(bits, hn::Set(di, 0x2'0000 - 0x1000'0000)), hn::Set(di, 0x1fff'ffff));
  const auto clear = hn::Gt(position, hn::Set(di, 2 * 0x2'0000));
  return hn::And(hn::RebindMask(d, clear), hn::Gt(estimate, hn::Set(d, 0x1p-122)));
}

HWY_INLINE V sinEstimate(V a) {
  const D d;
  const V c3 = hn::Set(d, -1.0 / 6.0);
  const V c5 = hn::Set(d, 1.0 / 120.0);
  const V c7 = hn::Set(d, -1.0 / 5040.0);
  const V c9 = hn::Set(d, 1.0 / 362880.0);
  const V c11 = hn::Set(d, -1.0 / 39916800.0);
  const V c13 = hn::Set(d, 1.0 / 6227020800.0);
  const V c15 = hn::Set(d, -1.0 / 1307674368000.0);
  const V a2 = hn::Mul(a, a);
  const V a4 = hn::Mul(a2, a2);
  const V low = hn::Add(hn::Add(c3, hn::Mul(c5, a2)), hn::Mul(a4, hn::Add(c7, hn::Mul(c9, a2))));
  const V high = hn::Add(hn::Add(c11, hn::Mul(c13, a2)), hn::Mul(a4, c15));
  return hn::Add(a, hn::Mul(hn::Mul(a, a2), hn::Add(low, hn::Mul(hn::Mul(a4, a4), high))));
}

// The reference arithmetic's `exact` for the lanes in `lanes`, the inputs
// being single values there, and `fast` elsewhere. The inline functions give
// the reference's bits wherever their rounding is clear, and the reference
// decides the rest, so this is what the scalar step computes. A lane whose
// reference faults is added to `failed`.
HWY_NOINLINE V exactLanes(M lanes, V input, V fast, Single (*exact)(Single), M& failed) {
  const D d;
  HWY_ALIGN double in[detail::kMaxLanes];
  HWY_ALIGN double out[detail::kMaxLanes];
  HWY_ALIGN double broken[detail::kMaxLanes] = {};
  hn::Store(input, d, in);
  hn::Store(fast, d, out);
  std::uint8_t bits[8] = {};
  hn::StoreMaskBits(d, lanes, bits);
  for (std::size_t l = 0; l < hn::Lanes(d); ++l) {
    if (((bits[l / 8] >> (l % 8)) & 1U) == 0) continue;
    try {
      out[l] = exact(boomerang::detail::SingleAccess::make(in[l])).toDouble();
    } catch (const Fault&) {
      broken[l] = 1.0;
    }
  }
  failed = hn::Or(failed, hn::Ne(hn::Load(d, broken), hn::Zero(d)));
  return hn::Load(d, out);
}

HWY_INLINE One exactWhere(M lanes, One a, V fast, Single (*exact)(Single)) {
  if (hn::AllFalse(D(), lanes)) [[likely]] return One(fast, a.bad);
  M failed = a.bad;
  const V v = exactLanes(lanes, a.v, fast, exact, failed);
  return One(v, failed);
}

// The sine of `turns` turns (not negative), negated where `negative`; the
// lanes whose rounding is not clear in `bad`.
HWY_INLINE One sinOfTurns(V turns, M negative, M bad) {
  const D d;
  // Past 2^23 a single value is whole, and its fraction 0.
  V quarter = hn::Sub(turns, hn::Trunc(turns));
  const M secondHalf = hn::Ge(quarter, hn::Set(d, 0.5));
  quarter = hn::IfThenElse(secondHalf, hn::Sub(quarter, hn::Set(d, 0.5)), quarter);
  negative = hn::Xor(negative, secondHalf);
  quarter = hn::IfThenElse(hn::Gt(quarter, hn::Set(d, 0.25)), hn::Sub(hn::Set(d, 0.5), quarter), quarter);
  const V estimate = sinEstimate(hn::Mul(quarter, hn::Set(d, boomerang::detail::kTwoPi)));
  const V result = hostRound(estimate);
  return One(hn::IfThenElse(negative, hn::Neg(result), result), hn::Or(bad, hn::Not(roundsClear(estimate))));
}

HWY_INLINE V turnsOfMagnitude(V a) {
  return hostRound(hn::Mul(hn::Abs(a), hn::Set(D(), boomerang::detail::kInverseTwoPi.toDouble())));
}

// The sine of an exact 0 is 0; an unclear rounding goes to the reference.
HWY_INLINE One sinFromTurns(One a, V turns) {
  const D d;
  const One s = sinOfTurns(turns, hn::Lt(a.v, hn::Zero(d)), hn::FirstN(d, 0));
  const M zero = hn::Eq(a.v, hn::Zero(d));
  return exactWhere(hn::AndNot(a.bad, hn::AndNot(zero, s.bad)), a, hn::IfThenZeroElse(zero, s.v), exact::sin);
}

HWY_INLINE One cosFromTurns(One a, V turns) {
  const D d;
  const V cosineTurns = hostRound(hn::Sub(hn::Set(d, 0.25), turns));
  const One c = sinOfTurns(hn::Abs(cosineTurns), hn::Lt(cosineTurns, hn::Zero(d)), hn::FirstN(d, 0));
  return exactWhere(hn::AndNot(a.bad, c.bad), a, c.v, exact::cos);
}

HWY_INLINE One sin(One a) { return sinFromTurns(a, turnsOfMagnitude(a.v)); }
HWY_INLINE One cos(One a) { return cosFromTurns(a, turnsOfMagnitude(a.v)); }

struct OneSineCosine {
  One sine;
  One cosine;
};

HWY_INLINE OneSineCosine sinCos(One a) {
  const V turns = turnsOfMagnitude(a.v);
  return {sinFromTurns(a, turns), cosFromTurns(a, turns)};
}

HWY_INLINE One tangentOf(One sine, One cosine) {
  return One(sine.v, hn::Or(sine.bad, hn::Eq(cosine.v, hn::Zero(D())))) / cosine;
}

// The root of a value between 2^-128 and 2^127 lies inside the host float's
// normal range, and the root of 0 is 0; below 0 is left to the scalar step.
HWY_INLINE One sqrt(One a) {
  const D d;
  const M negative = hn::Lt(a.v, hn::Zero(d));
  const V root = hn::Sqrt(hn::IfThenZeroElse(negative, a.v));
  return One(hostRound(root), hn::Or(a.bad, hn::Not(hn::Ge(a.v, hn::Zero(d)))));
}

HWY_INLINE V atanSeries(V u) {
  const D d;
  const V u2 = hn::Mul(u, u);
  const V u4 = hn::Mul(u2, u2);
  const V inner = hn::Add(hn::Add(hn::Set(d, -1.0 / 3.0), hn::Mul(hn::Set(d, 1.0 / 5.0), u2)),
                          hn::Mul(u4, hn::Add(hn::Set(d, -1.0 / 7.0), hn::Mul(hn::Set(d, 1.0 / 9.0), u2))));
  return hn::Add(u, hn::Mul(hn::Mul(u, u2), inner));
}

// The arctangent by the arithmetic's table, and of 0 is 0; an unclear
// rounding, and magnitudes from 2^31 on, beyond the table, go to the reference.
HWY_INLINE One atan(One a) {
  const D d;
  const DI di;
  namespace bd = boomerang::detail;
  const V x = hn::Abs(a.v);
  const auto top = hn::BitCast(di, hn::ShiftRight<49>(hn::BitCast(hn::RebindToUnsigned<D>(), x)));
  constexpr std::int64_t kFirst = static_cast<std::int64_t>(1023 + bd::kAtanLowExponent) << 3;
  constexpr std::int64_t kLast = bd::kAtanCentres - 1;
  const M beyond = hn::RebindMask(d, hn::Gt(top, hn::Set(di, kFirst + kLast - 1)));
  const auto index =
      hn::Min(hn::Max(hn::Add(top, hn::Set(di, 1 - kFirst)), hn::Zero(di)), hn::Set(di, kLast));
  const detail::AtanColumns& table = detail::atanColumns();
  const V centre = hn::GatherIndex(d, table.centre.data(), index);
  const V atanOfCentre = hn::GatherIndex(d, table.atanOfCentre.data(), index);
  const V estimate = hn::Add(
      atanOfCentre, atanSeries(hn::Div(hn::Sub(x, centre), hn::Add(hn::Set(d, 1.0), hn::Mul(x, centre)))));
  const V result = hostRound(estimate);
  const M zero = hn::Eq(a.v, hn::Zero(d));
  const M unclear = hn::AndNot(a.bad, hn::AndNot(zero, hn::Or(beyond, hn::Not(roundsClear(estimate)))));
  return exactWhere(unclear, a,
                    hn::IfThenZeroElse(zero, hn::IfThenElse(hn::Lt(a.v, hn::Zero(d)), hn::Neg(result), result)),
                    exact::atan);
}

// Several vectors of lanes side by side: each operation is done on all of
// them before the next one starts, so that the long chains of dependent
// operations of the step overlap in the processor. As measured, three
// 512-bit vectors (24 throws) and four of the narrower ones fly fastest.
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
constexpr std::size_t kVectors = 3;
#else
constexpr std::size_t kVectors = 4;
#endif

struct Num {
  One part[kVectors];
  Num() = default;
  Num(Single value) {  // NOLINT: a constant in every lane
    for (One& p : part) p = One(value);
  }
};

struct Condition {
  M part[kVectors];
};

template <class F>
HWY_INLINE Num each(const Num& a, F f) {
  Num r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k]);
  return r;
}

template <class F>
HWY_INLINE Num each(const Num& a, const Num& b, F f) {
  Num r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k], b.part[k]);
  return r;
}

HWY_INLINE Num operator+(const Num& a, const Num& b) { return each(a, b, [](One x, One y) { return x + y; }); }
HWY_INLINE Num operator-(const Num& a, const Num& b) { return each(a, b, [](One x, One y) { return x - y; }); }
HWY_INLINE Num operator*(const Num& a, const Num& b) { return each(a, b, [](One x, One y) { return x * y; }); }
HWY_INLINE Num operator/(const Num& a, const Num& b) { return each(a, b, [](One x, One y) { return x / y; }); }
HWY_INLINE Num operator-(const Num& a) { return each(a, [](One x) { return -x; }); }
HWY_INLINE Num sin(const Num& a) { return each(a, [](One x) { return sin(x); }); }
HWY_INLINE Num cos(const Num& a) { return each(a, [](One x) { return cos(x); }); }
HWY_INLINE Num atan(const Num& a) { return each(a, [](One x) { return atan(x); }); }
HWY_INLINE Num sqrt(const Num& a) { return each(a, [](One x) { return sqrt(x); }); }
HWY_INLINE Num tangentOf(const Num& s, const Num& c) {
  return each(s, c, [](One x, One y) { return tangentOf(x, y); });
}

struct NumSineCosine {
  Num sine;
  Num cosine;
};

HWY_INLINE NumSineCosine sinCos(const Num& a) {
  NumSineCosine r;
  for (std::size_t k = 0; k < kVectors; ++k) {
    const OneSineCosine both = sinCos(a.part[k]);
    r.sine.part[k] = both.sine;
    r.cosine.part[k] = both.cosine;
  }
  return r;
}

HWY_INLINE Condition operator>(const Num& a, const Num& b) {
  Condition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Gt(a.part[k].v, b.part[k].v);
  return c;
}
HWY_INLINE Condition operator==(const Num& a, const Num& b) {
  Condition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Eq(a.part[k].v, b.part[k].v);
  return c;
}
HWY_INLINE Condition operator!(const Condition& c) {
  Condition r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = hn::Not(c.part[k]);
  return r;
}

// The lanes of each vector as bits, the first vector's lowest.
HWY_INLINE std::uint64_t laneBits(const M* masks) {
  const D d;
  std::uint64_t all = 0;
  for (std::size_t k = 0; k < kVectors; ++k) {
    std::uint8_t bits[8] = {};
    hn::StoreMaskBits(d, masks[k], bits);
    std::uint64_t one = 0;
    for (std::size_t b = 0; b < sizeof bits; ++b) one |= static_cast<std::uint64_t>(bits[b]) << (8 * b);
    all |= one << (k * hn::Lanes(d));
  }
  return all;
}

// The flip is left to the scalar step.
HWY_INLINE bool planeTips(const Condition& tips) {
  tippedLanes |= laneBits(tips.part);
  return false;
}

// The flight step's statements, compiled here for this instruction set.
#include "flight/FlightStatementsBody.h"  // IWYU pragma: keep

struct LaneState {
  Num speed, aimAngle, tiltAngle, layDownAngle, viewAngleRad, spinPhase, headingPhi, headingPsi;
  Num phiOffset, psiOffset, orientation, discInclination, x, y, z;
};

// The step's statements for every lane, each operation inlined.
// Flattened for speed; not under the address sanitizer, whose build of the
// flattened step takes minutes and is not timed anyway.
#if defined(__SANITIZE_ADDRESS__)
#define BOOMERANG_LANES_FLATTEN
#else
#define BOOMERANG_LANES_FLATTEN HWY_FLATTEN
#endif
HWY_NOINLINE BOOMERANG_LANES_FLATTEN void stepLanes(LaneState& s) { flightStatements(s); }

struct Lane {
  std::size_t throwIndex = 0;
  int steps = 0;
  bool active = false;
};

// Hands every state to a sink, built from the lane's row.
struct SinkOutput {
  FlightSink* sink;

  void launch(std::size_t /*lane*/, std::size_t i, const FlightState& s) { sink->state(i, s); }
  void fault(std::size_t /*lane*/, std::size_t i, const Fault& f, const FlightState& stopped) {
    sink->end(i, f, stopped);
  }
  // The lanes in `stepped` have their new state in `rows`.
  void steps(const detail::LaneRows& rows, std::uint64_t stepped, const std::array<Lane, detail::kMaxLanes>& lanes,
             std::size_t width) {
    for (std::size_t l = 0; l < width; ++l) {
      if ((stepped >> l) & 1U) sink->state(lanes[l].throwIndex, detail::fromRows(rows, l));
    }
  }
  void end(std::size_t /*lane*/, std::size_t i, const detail::LaneRows& rows, std::size_t l) {
    sink->end(i, std::nullopt, detail::fromRows(rows, l));
  }
};

// The summary of each throw, gathered in lanes from the rows of states as
// a summarizer gathers it from the states one by one, to the same bits: the
// flips, the highest point, the point farthest from the launch and the
// closest return after it, in vectors for every step that stays above the
// ground; the step that reaches the ground, one in a flight, lane by lane.
struct SummaryOutput {
  enum Field : std::size_t {
    kLaunchX, kLaunchY, kLaunchZ, kLastX, kLastY, kLastZ, kLastOrientation, kSteps, kFlips,
    kMaxHeight, kMaxHeightStep, kFarthest, kClosestDistance, kClosestTime, kHasClosest, kCount
  };
  struct alignas(64) Rows {
    double row[kCount][detail::kMaxLanes];
  };
  struct Landing {
    bool landed = false;
    TouchDown touchDown;
  };

  ThrowSummary* summaries;
  Rows rows{};
  std::array<Landing, detail::kMaxLanes> landings{};

  static constexpr std::size_t kOrientation = 10, kX = 12, kY = 13, kZ = 14;

  void launch(std::size_t l, std::size_t /*i*/, const FlightState& s) {
    double* r[kCount];
    for (std::size_t f = 0; f < kCount; ++f) r[f] = &rows.row[f][l];
    *r[kLaunchX] = *r[kLastX] = s.x.toDouble();
    *r[kLaunchY] = *r[kLastY] = s.y.toDouble();
    *r[kLaunchZ] = *r[kLastZ] = *r[kMaxHeight] = s.z.toDouble();
    *r[kLastOrientation] = s.orientation.toDouble();
    *r[kSteps] = *r[kFlips] = *r[kMaxHeightStep] = *r[kFarthest] = 0;
    *r[kClosestDistance] = *r[kClosestTime] = *r[kHasClosest] = 0;
    landings[l] = Landing{};
  }

  ThrowSummary finish(std::size_t l, std::optional<FaultKind> fault) const {
    const auto at = [&](std::size_t f) { return rows.row[f][l]; };
    ThrowSummary summary;
    summary.fault = fault;
    summary.steps = static_cast<int>(at(kSteps));
    summary.flips = static_cast<int>(at(kFlips));
    summary.maxHeight = at(kMaxHeight);
    summary.maxHeightTime = static_cast<int>(at(kMaxHeightStep)) * kStepSeconds;
    summary.flightTime = summary.steps * kStepSeconds;
    if (at(kHasClosest) != 0) summary.closestReturn = ClosestReturn{at(kClosestDistance), at(kClosestTime)};
    if (fault) {
      summary.outcome = ThrowSummary::Outcome::Failed;
    } else if (!landings[l].landed) {
      summary.outcome = ThrowSummary::Outcome::Unfinished;
    } else {
      summary.outcome = ThrowSummary::Outcome::Landed;
      summary.landing = landings[l].touchDown;
    }
    return summary;
  }

  void fault(std::size_t l, std::size_t i, const Fault& f, const FlightState& /*stopped*/) {
    summaries[i] = finish(l, f.kind);
  }
  void end(std::size_t l, std::size_t i, const detail::LaneRows& /*rows*/, std::size_t /*lane*/) {
    summaries[i] = finish(l, std::nullopt);
  }

  static double hypot3(double x, double y, double z) { return std::hypot(x, y, z); }

  // hypot(x, y, z) as the standard library has it, to the bit: the largest
  // magnitude times the root of the sum of the squares of the three over it.
  static V hypot3(V x, V y, V z) {
    const D d;
    x = hn::Abs(x);
    y = hn::Abs(y);
    z = hn::Abs(z);
    const V largest = hn::Max(hn::Max(x, y), z);
    const M zero = hn::Eq(largest, hn::Zero(d));
    const V a = hn::IfThenElse(zero, hn::Set(d, 1.0), largest);
    const V qx = hn::Div(x, a);
    const V qy = hn::Div(y, a);
    const V qz = hn::Div(z, a);
    const V sum = hn::Add(hn::Add(hn::Mul(qx, qx), hn::Mul(qy, qy)), hn::Mul(qz, qz));
    return hn::IfThenZeroElse(zero, hn::Mul(largest, hn::Sqrt(sum)));
  }

  // The step of one lane onto the ground: the summarizer's whole step, its
  // last segment cut where it reaches z = 0.
  void ground(std::size_t l, double x, double y, double z, double orientation) {
    double* r[kCount];
    for (std::size_t f = 0; f < kCount; ++f) r[f] = &rows.row[f][l];
    const int steps = static_cast<int>(*r[kSteps]) + 1;
    *r[kSteps] = steps;
    if (!(orientation == *r[kLastOrientation])) *r[kFlips] += 1;
    *r[kLastOrientation] = orientation;
    if (z > *r[kMaxHeight]) {
      *r[kMaxHeight] = z;
      *r[kMaxHeightStep] = steps;
    }
    const double lastX = *r[kLastX], lastY = *r[kLastY], lastZ = *r[kLastZ];
    const double reach = lastZ > z ? lastZ / (lastZ - z) : 1;
    const double endX = lastX + reach * (x - lastX);
    const double endY = lastY + reach * (y - lastY);
    const double endZ = 0;
    landings[l].landed = true;
    landings[l].touchDown = TouchDown{endX, endY, (steps - 1 + reach) * kStepSeconds,
                                      std::hypot(endX - *r[kLaunchX], endY - *r[kLaunchY])};
    const double endDistance = hypot3(endX - *r[kLaunchX], endY - *r[kLaunchY], endZ - *r[kLaunchZ]);
    if (endDistance > *r[kFarthest]) {
      *r[kFarthest] = endDistance;
      *r[kHasClosest] = 0;
    } else {
      const double dx = endX - lastX, dy = endY - lastY, dz = endZ - lastZ;
      const double length2 = dx * dx + dy * dy + dz * dz;
      double t = 0;
      if (length2 != 0) {
        t = ((*r[kLaunchX] - lastX) * dx + (*r[kLaunchY] - lastY) * dy + (*r[kLaunchZ] - lastZ) * dz) / length2;
        t = std::clamp(t, 0.0, 1.0);
      }
      const double nearest = hypot3((lastX + t * (endX - lastX)) - *r[kLaunchX],
                                    (lastY + t * (endY - lastY)) - *r[kLaunchY],
                                    (lastZ + t * (endZ - lastZ)) - *r[kLaunchZ]);
      if (*r[kHasClosest] == 0 || nearest < *r[kClosestDistance]) {
        *r[kHasClosest] = 1;
        *r[kClosestDistance] = nearest;
        *r[kClosestTime] = (steps - 1 + t * reach) * kStepSeconds;
      }
    }
    *r[kLastX] = endX;
    *r[kLastY] = endY;
    *r[kLastZ] = endZ;
  }

  void steps(const detail::LaneRows& states, std::uint64_t stepped, const std::array<Lane, detail::kMaxLanes>&,
             std::size_t width) {
    const D d;
    const std::size_t vector = hn::Lanes(d);
    std::uint64_t grounding = 0;
    for (std::size_t l = 0; l < width; ++l) {
      if (((stepped >> l) & 1U) && !(states.row[kZ][l] > 0)) grounding |= std::uint64_t{1} << l;
    }
    const std::uint64_t above = stepped & ~grounding;
    if (above != 0) {
      for (std::size_t k = 0; k < kVectors; ++k) {
        if (((above >> (k * vector)) & ((std::uint64_t{2} << (vector - 1)) - 1)) == 0) continue;
        step(states, above >> (k * vector), k * vector);
      }
    }
    for (std::size_t l = 0; l < width; ++l) {
      if ((grounding >> l) & 1U) {
        ground(l, states.row[kX][l], states.row[kY][l], states.row[kZ][l], states.row[kOrientation][l]);
      }
    }
  }

  // One step above the ground for the lanes of one vector from `offset`;
  // `bits` says which of them stepped.
  void step(const detail::LaneRows& states, std::uint64_t bits, std::size_t offset) {
    const D d;
    HWY_ALIGN double flags[detail::kMaxLanes];
    for (std::size_t l = 0; l < hn::Lanes(d); ++l) flags[l] = ((bits >> l) & 1U) != 0 ? 1.0 : 0.0;
    const M stepped = hn::Ne(hn::Load(d, flags), hn::Zero(d));
    const auto load = [&](std::size_t f) { return hn::Load(d, rows.row[f] + offset); };
    const auto store = [&](std::size_t f, V v) { hn::Store(hn::IfThenElse(stepped, v, load(f)), d, rows.row[f] + offset); };
    const V x = hn::Load(d, states.row[kX] + offset);
    const V y = hn::Load(d, states.row[kY] + offset);
    const V z = hn::Load(d, states.row[kZ] + offset);
    const V orientation = hn::Load(d, states.row[kOrientation] + offset);
    const V steps = hn::Add(load(kSteps), hn::Set(d, 1.0));
    store(kSteps, steps);
    const M flipped = hn::Not(hn::Eq(orientation, load(kLastOrientation)));
    store(kFlips, hn::Add(load(kFlips), hn::IfThenElseZero(flipped, hn::Set(d, 1.0))));
    store(kLastOrientation, orientation);
    const M higher = hn::Gt(z, load(kMaxHeight));
    store(kMaxHeight, hn::IfThenElse(higher, z, load(kMaxHeight)));
    store(kMaxHeightStep, hn::IfThenElse(higher, steps, load(kMaxHeightStep)));
    const V launchX = load(kLaunchX), launchY = load(kLaunchY), launchZ = load(kLaunchZ);
    const V lastX = load(kLastX), lastY = load(kLastY), lastZ = load(kLastZ);
    const V endDistance = hypot3(hn::Sub(x, launchX), hn::Sub(y, launchY), hn::Sub(z, launchZ));
    const M farther = hn::Gt(endDistance, load(kFarthest));
    store(kFarthest, hn::IfThenElse(farther, endDistance, load(kFarthest)));
    // The nearest point of the segment from the last state to this one.
    const V dx = hn::Sub(x, lastX), dy = hn::Sub(y, lastY), dz = hn::Sub(z, lastZ);
    const V length2 = hn::Add(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), hn::Mul(dz, dz));
    const M point = hn::Eq(length2, hn::Zero(d));
    const V towards = hn::Add(hn::Add(hn::Mul(hn::Sub(launchX, lastX), dx), hn::Mul(hn::Sub(launchY, lastY), dy)),
                              hn::Mul(hn::Sub(launchZ, lastZ), dz));
    V t = hn::Div(towards, hn::IfThenElse(point, hn::Set(d, 1.0), length2));
    t = hn::IfThenElse(hn::Lt(t, hn::Zero(d)), hn::Zero(d), hn::IfThenElse(hn::Lt(hn::Set(d, 1.0), t), hn::Set(d, 1.0), t));
    t = hn::IfThenZeroElse(point, t);
    const V nearest = hypot3(hn::Sub(hn::Add(lastX, hn::Mul(t, dx)), launchX),
                             hn::Sub(hn::Add(lastY, hn::Mul(t, dy)), launchY),
                             hn::Sub(hn::Add(lastZ, hn::Mul(t, dz)), launchZ));
    const M hadClosest = hn::Ne(load(kHasClosest), hn::Zero(d));
    const M closer = hn::AndNot(farther, hn::Or(hn::Not(hadClosest), hn::Lt(nearest, load(kClosestDistance))));
    store(kClosestDistance, hn::IfThenElse(closer, nearest, load(kClosestDistance)));
    store(kClosestTime, hn::IfThenElse(closer, hn::Mul(hn::Add(hn::Sub(steps, hn::Set(d, 1.0)), t), hn::Set(d, kStepSeconds)),
                                       load(kClosestTime)));
    store(kHasClosest, hn::IfThenElse(farther, hn::Zero(d), hn::IfThenElse(closer, hn::Set(d, 1.0), load(kHasClosest))));
    store(kLastX, x);
    store(kLastY, y);
    store(kLastZ, z);
  }
};

template <class Output>
void FlyThrowsInto(const LaneThrow* throws, std::size_t count, int stepLimit, Output& output, LaneCounts* counts) {
  const D d;
  const std::size_t vector = hn::Lanes(d);
  const std::size_t width = vector * kVectors;
  // The states before the step and after it; they change places each step.
  detail::LaneRows buffers[2];
  std::memset(&buffers, 0, sizeof buffers);
  detail::LaneRows* before = &buffers[0];
  detail::LaneRows* after = &buffers[1];
  std::array<Lane, detail::kMaxLanes> lanes{};
  std::size_t next = 0;
  // Gives a lane the next throw that needs a step, its launch state into
  // `rows`; a throw that is down already at its launch ends at once.
  const auto refill = [&](std::size_t l, detail::LaneRows& rows) {
    lanes[l].active = false;
    while (next < count) {
      const std::size_t i = next++;
      const FlightState launch = makeLaunchState(throws[i].parameters, throws[i].plotMode);
      detail::toRows(launch, rows, l);
      output.launch(l, i, launch);
      if (!(launch.z > Single(0)) || stepLimit <= 0) {
        output.end(l, i, rows, l);
        continue;
      }
      lanes[l] = Lane{i, 0, true};
      return;
    }
  };
  std::size_t active = 0;
  for (std::size_t l = 0; l < width; ++l) {
    refill(l, *before);
    if (lanes[l].active) ++active;
  }
  while (active > 0) {
    LaneState s;
    Num* field = &s.speed;
    for (std::size_t f = 0; f < detail::kFields; ++f) {
      for (std::size_t k = 0; k < kVectors; ++k) {
        field[f].part[k] = One(hn::Load(d, before->row[f] + k * vector), hn::FirstN(d, 0));
      }
    }
    tippedLanes = 0;
    stepLanes(s);
    M bad[kVectors];
    for (std::size_t k = 0; k < kVectors; ++k) {
      bad[k] = hn::FirstN(d, 0);
      for (std::size_t f = 0; f < detail::kFields; ++f) {
        hn::Store(field[f].part[k].v, d, after->row[f] + k * vector);
        bad[k] = hn::Or(bad[k], field[f].part[k].bad);
      }
    }
    const std::uint64_t badLanes = tippedLanes | laneBits(bad);
    // The lanes that took a step; a fault ends its throw instead.
    std::uint64_t stepped = 0;
    for (std::size_t l = 0; l < width; ++l) {
      Lane& lane = lanes[l];
      if (!lane.active) continue;
      ++counts->laneSteps;
      if ((badLanes >> l) & 1U) {
        ++counts->scalarSteps;
        FlightState state = detail::fromRows(*before, l);
        try {
          stepFlight(state);
        } catch (const Fault& fault) {
          output.fault(l, lane.throwIndex, fault, state);
          lane.steps = -1;
          continue;
        }
        detail::toRows(state, *after, l);
      }
      ++lane.steps;
      stepped |= std::uint64_t{1} << l;
    }
    output.steps(*after, stepped, lanes, width);
    for (std::size_t l = 0; l < width; ++l) {
      Lane& lane = lanes[l];
      if (!lane.active) continue;
      if (lane.steps >= 0) {
        if (after->row[SummaryOutput::kZ][l] > 0 && lane.steps < stepLimit) continue;
        output.end(l, lane.throwIndex, *after, l);
      }
      refill(l, *after);
      if (!lanes[l].active) --active;
    }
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

std::size_t Width() { return hn::Lanes(D()) * kVectors; }

}  // namespace boomerang::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace boomerang::lanes {

HWY_EXPORT(FlyThrows);
HWY_EXPORT(SummarizeThrows);
HWY_EXPORT(Width);

LaneCounts flyThrows(std::span<const LaneThrow> throws, int stepLimit, FlightSink& sink) {
  LaneCounts counts;
  HWY_DYNAMIC_DISPATCH(FlyThrows)(throws.data(), throws.size(), stepLimit, &sink, &counts);
  return counts;
}

std::vector<ThrowSummary> summarizeThrows(std::span<const LaneThrow> throws, int stepLimit, LaneCounts* counts) {
  std::vector<ThrowSummary> summaries(throws.size());
  LaneCounts local;
  HWY_DYNAMIC_DISPATCH(SummarizeThrows)(throws.data(), throws.size(), stepLimit, summaries.data(),
                                        counts != nullptr ? counts : &local);
  return summaries;
}

std::vector<std::int64_t> laneTargets() {
  std::vector<std::int64_t> targets;
  for (std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS; t != 0; t = t & (t - 1)) targets.push_back(t & -t);
  return targets;  // lowest bit first: the widest
}

std::string laneTargetName(std::int64_t target) { return hwy::TargetName(target); }

std::int64_t currentLaneTarget() {
  const std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS;
  return t & -t;
}

bool lanesOutrunScalar() {
  const std::int64_t target = currentLaneTarget();
  return target != HWY_SCALAR && target != HWY_EMU128 && target != HWY_SSSE3;
}

std::size_t laneWidth() { return HWY_DYNAMIC_DISPATCH(Width)(); }

void useLaneTarget(std::int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

}  // namespace boomerang::lanes
#endif
