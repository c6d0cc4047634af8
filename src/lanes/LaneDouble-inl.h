// What the lanes kernel and its yardstick (bench/Yardstick.cpp) share: the
// rows of lane values they keep their states in, a double in every lane of
// a vector with its condition (the number type the summary's geometry is
// compiled over in lanes), the summary's tracks in columns, and the loading
// and storing of a state's fields from and to the rows.
//
// Included by a file that the SIMD library compiles once for each
// instruction set (hwy/foreach_target.h): the part below the toggled guard
// is compiled again for each one, in its namespace.

#ifndef BOOMERANG_LANES_LANE_DOUBLE_ONCE
#define BOOMERANG_LANES_LANE_DOUBLE_ONCE

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "flight/FlightState.h"
#include "flight/SummaryGeometry.h"

namespace boomerang::lanes::detail {

// The state of every lane, one row of lane values per field, in host floats.
constexpr std::size_t kFields = kStateFieldCount;
constexpr std::size_t kMaxLanes = 64;
struct alignas(64) LaneRows {
  float row[kFields][kMaxLanes];
};

// The sine and cosine of each lane's lay-down angle, which no statement of
// the step changes: taken once a throw.
struct alignas(64) LayDownRows {
  float sine[kMaxLanes];
  float cosine[kMaxLanes];
};

// One field of the summary's track for every lane.
struct alignas(64) TrackColumn {
  double lane[kMaxLanes];
};

}  // namespace boomerang::lanes::detail

#endif  // BOOMERANG_LANES_LANE_DOUBLE_ONCE

#if defined(BOOMERANG_LANES_LANE_DOUBLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef BOOMERANG_LANES_LANE_DOUBLE_INL_H_
#undef BOOMERANG_LANES_LANE_DOUBLE_INL_H_
#else
#define BOOMERANG_LANES_LANE_DOUBLE_INL_H_
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace boomerang::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Float lanes, and the double lanes of as many bytes (as many lanes where
// there is one).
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

// A double in every lane of a vector, and a condition on each: the number
// type of the summary's geometry in lanes.
struct LaneDouble {
  V v;
  LaneDouble() = default;
  explicit LaneDouble(V value) : v(value) {}
  explicit LaneDouble(double value) : v(hn::Set(D(), value)) {}
};

struct LaneCondition {
  M m;
};

HWY_INLINE LaneDouble operator+(LaneDouble a, LaneDouble b) { return LaneDouble(hn::Add(a.v, b.v)); }
HWY_INLINE LaneDouble operator-(LaneDouble a, LaneDouble b) { return LaneDouble(hn::Sub(a.v, b.v)); }
HWY_INLINE LaneDouble operator*(LaneDouble a, LaneDouble b) { return LaneDouble(hn::Mul(a.v, b.v)); }
HWY_INLINE LaneDouble operator/(LaneDouble a, LaneDouble b) { return LaneDouble(hn::Div(a.v, b.v)); }
HWY_INLINE LaneCondition operator>(LaneDouble a, LaneDouble b) { return {hn::Gt(a.v, b.v)}; }
HWY_INLINE LaneCondition operator<(LaneDouble a, LaneDouble b) { return {hn::Lt(a.v, b.v)}; }
HWY_INLINE LaneCondition operator==(LaneDouble a, LaneDouble b) { return {hn::Eq(a.v, b.v)}; }
HWY_INLINE LaneCondition operator!(LaneCondition a) { return {hn::Not(a.m)}; }
// Both sides are evaluated, as conditions on lanes are.
HWY_INLINE LaneCondition operator&&(LaneCondition a, LaneCondition b) { return {hn::And(a.m, b.m)}; }
HWY_INLINE LaneCondition operator||(LaneCondition a, LaneCondition b) { return {hn::Or(a.m, b.m)}; }
HWY_INLINE LaneDouble choose(LaneCondition c, LaneDouble a, LaneDouble b) { return LaneDouble(hn::IfThenElse(c.m, a.v, b.v)); }
HWY_INLINE bool allOf(LaneCondition c) { return hn::AllTrue(D(), c.m); }

// hypot(x, y, z) as the standard library has it, to the bit: the largest
// magnitude times the root of the sum of the squares of the three over it.
HWY_INLINE LaneDouble hypot3(LaneDouble x, LaneDouble y, LaneDouble z) {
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
  return LaneDouble(hn::IfThenZeroElse(zero, hn::Mul(largest, hn::Sqrt(sum))));
}

// The summary's geometry, compiled here for this instruction set.
#include "flight/SummaryGeometryBody.h"  // IWYU pragma: keep

// Where the lanes of one double vector are after a step: the point and
// orientation the summary reads.
struct LanePosition {
  summary::Point<LaneDouble> point;
  LaneDouble orientation;
};

// The summary's track of every lane, one column of lane values per field,
// gathered in double vectors by the same geometry, to the same bits, as a
// summarizer gathers one track from the states one by one.
struct TrackColumns {
  boomerang::summary::Track<detail::TrackColumn> rows{};

  boomerang::summary::Track<double> trackOf(std::size_t l) const {
    boomerang::summary::Track<double> track;
    summary::eachTrackField(track, rows, [l](double& value, const detail::TrackColumn& column) { value = column.lane[l]; });
    return track;
  }

  void setTrack(std::size_t l, const boomerang::summary::Track<double>& track) {
    summary::eachTrackField(rows, track, [l](detail::TrackColumn& column, double value) { column.lane[l] = value; });
  }

  // One step above the ground for the lanes of `above` among the first
  // `width`: for each double vector of lanes from lane c with any of them,
  // to the position at(c) gives.
  template <class At>
  HWY_INLINE void stepAboveGround(std::uint64_t above, std::size_t width, At at) {
    const std::size_t vector = hn::Lanes(D());
    const std::uint64_t vectorBits = (std::uint64_t{2} << (vector - 1)) - 1;
    for (std::size_t c = 0; c < width && (above >> c) != 0; c += vector) {
      if (((above >> c) & vectorBits) != 0) stepVector(above >> c, c, at(c));
    }
  }

  // One step above the ground for the lanes of the double vector from
  // `offset`; `bits` says which of them stepped (the others keep their
  // track).
  void stepVector(std::uint64_t bits, std::size_t offset, const LanePosition& position) {
    const D d;
    HWY_ALIGN double flags[detail::kMaxLanes];
    for (std::size_t l = 0; l < hn::Lanes(d); ++l) flags[l] = ((bits >> l) & 1U) != 0 ? 1.0 : 0.0;
    const M stepped = hn::Ne(hn::Load(d, flags), hn::Zero(d));
    summary::Track<LaneDouble> track;
    summary::eachTrackField(track, rows, [&](LaneDouble& value, const detail::TrackColumn& column) {
      value = LaneDouble(hn::Load(d, column.lane + offset));
    });
    summary::addAboveGround(track, position.point, position.orientation);
    summary::eachTrackField(rows, track, [&](detail::TrackColumn& column, const LaneDouble& value) {
      double* row = column.lane + offset;
      hn::Store(hn::IfThenElse(stepped, value.v, hn::Load(d, row)), d, row);
    });
  }
};

// A state's fields over a number type whose `part` holds float vectors side
// by side, loaded from the rows and stored into them: part k of a field is
// its lanes from k times the vector's lanes. Each field by the state's
// table, unrolled here rather than through forEachField, whose calls into
// this instruction set's code a flattened step would leave out of line.
template <class Number>
HWY_INLINE void loadField(const float* row, Number& field) {
  const DF df;
  for (std::size_t k = 0; k < std::size(field.part); ++k) field.part[k] = hn::Load(df, row + k * hn::Lanes(df));
}

template <class State, std::size_t... I>
HWY_INLINE void loadFields(const detail::LaneRows& rows, State& s, std::index_sequence<I...>) {
  (loadField(rows.row[I], s.*(kStateFieldsOf<typename State::Number>[I].member)), ...);
}

template <class State>
HWY_INLINE void loadFields(const detail::LaneRows& rows, State& s) {
  loadFields(rows, s, std::make_index_sequence<kStateFieldCount>{});
}

// The fields' part k, each made what `finish` makes of it.
template <class State, class Finish, std::size_t... I>
HWY_INLINE void storeFields(const State& s, std::size_t k, detail::LaneRows& rows, Finish& finish,
                            std::index_sequence<I...>) {
  const DF df;
  const std::size_t offset = k * hn::Lanes(df);
  (hn::Store(finish((s.*(kStateFieldsOf<typename State::Number>[I].member)).part[k]), df, rows.row[I] + offset), ...);
}

template <class State, class Finish>
HWY_INLINE void storeFields(const State& s, std::size_t k, detail::LaneRows& rows, Finish finish) {
  storeFields(s, k, rows, finish, std::make_index_sequence<kStateFieldCount>{});
}

// Every part of every field, field by field.
template <class Number>
HWY_INLINE void storeField(const Number& field, float* row) {
  const DF df;
  for (std::size_t k = 0; k < std::size(field.part); ++k) hn::Store(field.part[k], df, row + k * hn::Lanes(df));
}

template <class State, std::size_t... I>
HWY_INLINE void storeFields(const State& s, detail::LaneRows& rows, std::index_sequence<I...>) {
  (storeField(s.*(kStateFieldsOf<typename State::Number>[I].member), rows.row[I]), ...);
}

template <class State>
HWY_INLINE void storeFields(const State& s, detail::LaneRows& rows) {
  storeFields(s, rows, std::make_index_sequence<kStateFieldCount>{});
}

// The lay-down angle's sine and cosine for `kVectors` float vectors side by
// side.
template <std::size_t kVectors>
struct SineCosineParts {
  VF sine[kVectors];
  VF cosine[kVectors];
};

template <std::size_t kVectors>
HWY_INLINE void loadLayDown(const detail::LayDownRows& rows, SineCosineParts<kVectors>& parts) {
  const DF df;
  const std::size_t vector = hn::Lanes(df);
  for (std::size_t k = 0; k < kVectors; ++k) {
    parts.sine[k] = hn::Load(df, rows.sine + k * vector);
    parts.cosine[k] = hn::Load(df, rows.cosine + k * vector);
  }
}

}  // namespace boomerang::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // BOOMERANG_LANES_LANE_DOUBLE_INL_H_
