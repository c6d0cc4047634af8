// The yardstick kernel, compiled once for each instruction set as the lanes
// kernel is, and chosen per target the same way.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "bench/Yardstick.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "bench/Yardstick.h"
#include "flight/FlightStatements.h"
#include "lanes/LaneDispatch.h"

#ifndef BOOMERANG_YARDSTICK_ONCE
#define BOOMERANG_YARDSTICK_ONCE
namespace boomerang::bench::detail {
constexpr std::size_t kMaxLanes = 64;
constexpr std::size_t kFields = kStateFieldCount;
struct alignas(64) Rows {
  float row[kFields][kMaxLanes];
};
struct alignas(64) Column {
  double lane[kMaxLanes];
};
}  // namespace boomerang::bench::detail
#endif

HWY_BEFORE_NAMESPACE();
namespace boomerang::bench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;
using MF = hn::Mask<DF>;
#if HWY_TARGET == HWY_SCALAR
using D = hn::Rebind<double, DF>;
#else
using D = hn::Repartition<double, DF>;
#endif
using V = hn::Vec<D>;
using M = hn::Mask<D>;

// As many vectors side by side as the lanes kernel flies.
constexpr std::size_t kVectors = 2;

struct YNum {
  VF part[kVectors];
  // The lay-down angle's sine and cosine, taken once a throw as the lanes
  // kernel takes them; null for every other value.
  const VF* knownSine = nullptr;
  const VF* knownCosine = nullptr;

  YNum() = default;
  YNum(Single value) {  // NOLINT: a constant in every lane
    for (VF& p : part) p = hn::Set(DF(), static_cast<float>(value.toDouble()));
  }
};

struct YCondition {
  MF part[kVectors];
};

template <class F>
HWY_INLINE YNum each(const YNum& a, const YNum& b, F f) {
  YNum r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k], b.part[k]);
  return r;
}

template <class F>
HWY_INLINE YNum each(const YNum& a, F f) {
  YNum r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k]);
  return r;
}

HWY_INLINE YNum operator+(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Add(x, y); }); }
HWY_INLINE YNum operator-(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Sub(x, y); }); }
HWY_INLINE YNum operator*(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Mul(x, y); }); }
HWY_INLINE YNum operator/(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Div(x, y); }); }
HWY_INLINE YNum operator-(const YNum& a) { return each(a, [](VF x) { return hn::Neg(x); }); }

HWY_INLINE YCondition operator>(const YNum& a, const YNum& b) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Gt(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE YCondition operator==(const YNum& a, const YNum& b) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Eq(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE YCondition operator!(const YCondition& a) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Not(a.part[k]);
  return c;
}

HWY_INLINE YNum sqrt(const YNum& a) { return each(a, [](VF x) { return hn::Sqrt(x); }); }
HWY_INLINE YNum sin(const YNum& a) {
  if (a.knownSine != nullptr) return each(a, [&, k = std::size_t{0}](VF) mutable { return a.knownSine[k++]; });
  return each(a, [](VF x) { return hn::Sin(DF(), x); });
}
HWY_INLINE YNum cos(const YNum& a) {
  if (a.knownCosine != nullptr) return each(a, [&, k = std::size_t{0}](VF) mutable { return a.knownCosine[k++]; });
  return each(a, [](VF x) { return hn::Cos(DF(), x); });
}
HWY_INLINE YNum atan(const YNum& a) { return each(a, [](VF x) { return hn::Atan(DF(), x); }); }

struct YSineCosine {
  YNum sine;
  YNum cosine;
};
HWY_INLINE YSineCosine sinCos(const YNum& a) { return {sin(a), cos(a)}; }
HWY_INLINE YNum tangentOf(const YNum& sine, const YNum& cosine) { return sine / cosine; }
// The flip is left out (see Yardstick.h).
HWY_INLINE bool planeTips(const YCondition&) { return false; }

// The flight step's statements, compiled here for this instruction set.
#include "flight/FlightStatementsBody.h"  // IWYU pragma: keep

// A double in every lane, the number type of the summary's geometry, as the
// lanes kernel has it.
struct YDouble {
  V v;
  YDouble() = default;
  explicit YDouble(V value) : v(value) {}
  explicit YDouble(double value) : v(hn::Set(D(), value)) {}
};
struct YDoubleCondition {
  M m;
};
HWY_INLINE YDouble operator+(YDouble a, YDouble b) { return YDouble(hn::Add(a.v, b.v)); }
HWY_INLINE YDouble operator-(YDouble a, YDouble b) { return YDouble(hn::Sub(a.v, b.v)); }
HWY_INLINE YDouble operator*(YDouble a, YDouble b) { return YDouble(hn::Mul(a.v, b.v)); }
HWY_INLINE YDouble operator/(YDouble a, YDouble b) { return YDouble(hn::Div(a.v, b.v)); }
HWY_INLINE YDoubleCondition operator>(YDouble a, YDouble b) { return {hn::Gt(a.v, b.v)}; }
HWY_INLINE YDoubleCondition operator<(YDouble a, YDouble b) { return {hn::Lt(a.v, b.v)}; }
HWY_INLINE YDoubleCondition operator==(YDouble a, YDouble b) { return {hn::Eq(a.v, b.v)}; }
HWY_INLINE YDoubleCondition operator!(YDoubleCondition a) { return {hn::Not(a.m)}; }
HWY_INLINE YDoubleCondition operator&&(YDoubleCondition a, YDoubleCondition b) { return {hn::And(a.m, b.m)}; }
HWY_INLINE YDoubleCondition operator||(YDoubleCondition a, YDoubleCondition b) { return {hn::Or(a.m, b.m)}; }
HWY_INLINE YDouble choose(YDoubleCondition c, YDouble a, YDouble b) { return YDouble(hn::IfThenElse(c.m, a.v, b.v)); }
HWY_INLINE bool allOf(YDoubleCondition c) { return hn::AllTrue(D(), c.m); }
HWY_INLINE YDouble hypot3(YDouble x, YDouble y, YDouble z) {
  const D d;
  const V ax = hn::Abs(x.v);
  const V ay = hn::Abs(y.v);
  const V az = hn::Abs(z.v);
  const V largest = hn::Max(hn::Max(ax, ay), az);
  const M zero = hn::Eq(largest, hn::Zero(d));
  const V a = hn::IfThenElse(zero, hn::Set(d, 1.0), largest);
  const V qx = hn::Div(ax, a);
  const V qy = hn::Div(ay, a);
  const V qz = hn::Div(az, a);
  const V sum = hn::Add(hn::Add(hn::Mul(qx, qx), hn::Mul(qy, qy)), hn::Mul(qz, qz));
  return YDouble(hn::IfThenZeroElse(zero, hn::Mul(largest, hn::Sqrt(sum))));
}

// The summary's geometry, compiled here for this instruction set.
#include "flight/SummaryGeometryBody.h"  // IWYU pragma: keep

using YState = FlightStateOf<YNum>;

struct alignas(64) LayDownRows {
  float sine[detail::kMaxLanes];
  float cosine[detail::kMaxLanes];
};

HWY_NOINLINE HWY_FLATTEN void stepLanes(detail::Rows& rows, const LayDownRows& layDown) {
  const DF df;
  const std::size_t vector = hn::Lanes(df);
  YState s;
  forEachField(
      [&](auto f, YNum& field) {
        for (std::size_t k = 0; k < kVectors; ++k) field.part[k] = hn::Load(df, rows.row[f] + k * vector);
      },
      s);
  VF sine[kVectors], cosine[kVectors];
  for (std::size_t k = 0; k < kVectors; ++k) {
    sine[k] = hn::Load(df, layDown.sine + k * vector);
    cosine[k] = hn::Load(df, layDown.cosine + k * vector);
  }
  s.layDownAngle.knownSine = sine;
  s.layDownAngle.knownCosine = cosine;
  HWY_NAMESPACE::flightStatements(s);
  forEachField(
      [&](auto f, const YNum& field) {
        for (std::size_t k = 0; k < kVectors; ++k) hn::Store(field.part[k], df, rows.row[f] + k * vector);
      },
      s);
}

constexpr std::size_t kX = fieldIndex(&FlightState::x);
constexpr std::size_t kY = fieldIndex(&FlightState::y);
constexpr std::size_t kZ = fieldIndex(&FlightState::z);
constexpr std::size_t kOrientation = fieldIndex(&FlightState::orientation);

// The summaries' tracks, one column of lane values per field.
struct Tracks {
  boomerang::summary::Track<detail::Column> rows{};

  boomerang::summary::Track<double> of(std::size_t l) const {
    boomerang::summary::Track<double> track;
    summary::eachTrackField(track, rows, [l](double& value, const detail::Column& column) { value = column.lane[l]; });
    return track;
  }
  void set(std::size_t l, const boomerang::summary::Track<double>& track) {
    summary::eachTrackField(rows, track, [l](detail::Column& column, double value) { column.lane[l] = value; });
  }

  // One step above the ground for the lanes of `bits` in the double vector
  // from `offset`.
  void step(const detail::Rows& states, std::uint64_t bits, std::size_t offset) {
    const D d;
    const hn::Rebind<float, D> dfloats;
    HWY_ALIGN double flags[detail::kMaxLanes];
    for (std::size_t l = 0; l < hn::Lanes(d); ++l) flags[l] = ((bits >> l) & 1U) != 0 ? 1.0 : 0.0;
    const M stepped = hn::Ne(hn::Load(d, flags), hn::Zero(d));
    const auto at = [&](std::size_t field) {
      return YDouble(hn::PromoteTo(d, hn::LoadU(dfloats, states.row[field] + offset)));
    };
    summary::Track<YDouble> track;
    summary::eachTrackField(track, rows, [&](YDouble& value, const detail::Column& column) {
      value = YDouble(hn::Load(d, column.lane + offset));
    });
    summary::addAboveGround(track, summary::Point<YDouble>{at(kX), at(kY), at(kZ)}, at(kOrientation));
    summary::eachTrackField(rows, track, [&](detail::Column& column, const YDouble& value) {
      double* row = column.lane + offset;
      hn::Store(hn::IfThenElse(stepped, value.v, hn::Load(d, row)), d, row);
    });
  }
};

std::uint64_t FlyYardstick(const YardstickThrow* throws, std::size_t count, ThrowSummary* summaries) {
  const std::size_t width = hn::Lanes(DF()) * kVectors;
  const std::size_t doubles = hn::Lanes(D());
  detail::Rows rows;
  std::memset(&rows, 0, sizeof rows);
  LayDownRows layDown{};
  Tracks tracks;
  std::array<std::size_t, detail::kMaxLanes> throwOf{};
  std::array<int, detail::kMaxLanes> stepsLeft{};
  std::uint64_t active = 0;
  std::size_t next = 0;
  std::uint64_t laneSteps = 0;
  const auto refill = [&](std::size_t l) {
    active &= ~(std::uint64_t{1} << l);
    while (next < count) {
      const std::size_t i = next++;
      const FlightState& launch = throws[i].launch;
      if (throws[i].steps <= 0) continue;
      forEachField([&](auto f, const Single& field) { rows.row[f][l] = static_cast<float>(field.toDouble()); }, launch);
      const auto angle = static_cast<float>(launch.layDownAngle.toDouble());
      layDown.sine[l] = std::sin(angle);
      layDown.cosine[l] = std::cos(angle);
      if (summaries != nullptr) {
        tracks.set(l, boomerang::summary::startTrack<double>({launch.x.toDouble(), launch.y.toDouble(), launch.z.toDouble()},
                                                  launch.orientation.toDouble()));
      }
      throwOf[l] = i;
      stepsLeft[l] = throws[i].steps;
      active |= std::uint64_t{1} << l;
      return;
    }
  };
  for (std::size_t l = 0; l < width; ++l) refill(l);
  while (active != 0) {
    stepLanes(rows, layDown);
    laneSteps += static_cast<std::uint64_t>(__builtin_popcountll(active));
    std::uint64_t ending = 0;
    for (std::uint64_t b = active; b != 0; b &= b - 1) {
      const auto l = static_cast<std::size_t>(__builtin_ctzll(b));
      if (--stepsLeft[l] == 0) ending |= std::uint64_t{1} << l;
    }
    if (summaries != nullptr) {
      const std::uint64_t above = active & ~ending;
      const std::uint64_t vectorBits = (std::uint64_t{2} << (doubles - 1)) - 1;
      for (std::size_t c = 0; c < width && (above >> c) != 0; c += doubles) {
        if (((above >> c) & vectorBits) != 0) tracks.step(rows, above >> c, c);
      }
      for (std::uint64_t b = ending; b != 0; b &= b - 1) {
        const auto l = static_cast<std::size_t>(__builtin_ctzll(b));
        boomerang::summary::Track<double> track = tracks.of(l);
        const auto value = [&](std::size_t f) { return static_cast<double>(rows.row[f][l]); };
        const TouchDown touchDown =
            boomerang::summary::addLastState(track, {value(kX), value(kY), value(kZ)}, value(kOrientation));
        summaries[throwOf[l]] = summaryOf(track, std::nullopt, touchDown);
      }
    }
    for (std::uint64_t b = ending; b != 0; b &= b - 1) refill(static_cast<std::size_t>(__builtin_ctzll(b)));
  }
  return laneSteps;
}

}  // namespace boomerang::bench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace boomerang::bench {

namespace {
using FlyFunction = decltype(&HWY_NAMESPACE::FlyYardstick);
constexpr lanes::LaneEntry<FlyFunction> kFly[] = BOOMERANG_LANE_TABLE(boomerang::bench, FlyYardstick);
}  // namespace

std::uint64_t flyYardstick(std::int64_t target, std::span<const YardstickThrow> throws, ThrowSummary* summaries) {
  return lanes::laneEntryFor(kFly, target)(throws.data(), throws.size(), summaries);
}

}  // namespace boomerang::bench
#endif
