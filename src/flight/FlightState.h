// The state of one flight, the one description of its fields, and the launch
// state built from the parameters.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/Single.h"
#include "flight/FlightParameters.h"
#include "flight/PlotMode.h"

namespace boomerang {

// pi as the flight model uses it: a right angle is 1.57 radians.
inline constexpr Single kPi = 3.14F;

// The state over a number type: the flight's own in Single, and the same
// fields in host floats or in SIMD lanes where a step is tried there. The
// fields are declared in the order of kStateFields below.
template <class N>
struct FlightStateOf {
  using Number = N;
  N x;                  // m, along the throw
  N y;                  // m, across it
  N z;                  // m, height
  N speed;              // m/s
  N aimAngle;           // rad, elevation of the aim axis
  N tiltAngle;          // rad, elevation of the tilt axis
  N spinPhase;          // rad, from the aim axis to the direction of travel
  N headingPhi;         // rad, azimuth term of the aim axis
  N headingPsi;         // rad, azimuth term of the tilt axis
  N phiOffset;          // rad, folded into headingPhi after flips
  N psiOffset;          // rad, folded into headingPsi after flips
  N orientation = N(1); // +1 or -1
  N discInclination;    // rad, inclination of the plane of travel
  N layDownAngle;       // rad, split of the turn between spin and lay-down
  N viewAngleRad;       // rad, elevation of the viewpoint
};

using FlightState = FlightStateOf<Single>;

// What the flight does with a field: a flown one changes from step to step
// and is a column of every trace; the step reads a launch one but never
// changes it; the step neither reads nor writes a view one.
enum class FieldUse { Flown, Launch, View };

template <class N>
struct StateField {
  std::string_view name;
  N FlightStateOf<N>::*member;
  std::string_view unit;  // empty for a pure number
  FieldUse use;

  constexpr bool traced() const { return use == FieldUse::Flown; }
  constexpr bool stepped() const { return use != FieldUse::View; }
};

// Every field of the state, once: the trace's columns and the Python arrays
// are the flown fields in this order, and the fast steps and the lanes copy
// each field by this table.
template <class N>
inline constexpr auto kStateFieldsOf = std::to_array<StateField<N>>({
    {"x", &FlightStateOf<N>::x, "m", FieldUse::Flown},
    {"y", &FlightStateOf<N>::y, "m", FieldUse::Flown},
    {"z", &FlightStateOf<N>::z, "m", FieldUse::Flown},
    {"speed", &FlightStateOf<N>::speed, "m/s", FieldUse::Flown},
    {"aimAngle", &FlightStateOf<N>::aimAngle, "rad", FieldUse::Flown},
    {"tiltAngle", &FlightStateOf<N>::tiltAngle, "rad", FieldUse::Flown},
    {"spinPhase", &FlightStateOf<N>::spinPhase, "rad", FieldUse::Flown},
    {"headingPhi", &FlightStateOf<N>::headingPhi, "rad", FieldUse::Flown},
    {"headingPsi", &FlightStateOf<N>::headingPsi, "rad", FieldUse::Flown},
    {"phiOffset", &FlightStateOf<N>::phiOffset, "rad", FieldUse::Flown},
    {"psiOffset", &FlightStateOf<N>::psiOffset, "rad", FieldUse::Flown},
    {"orientation", &FlightStateOf<N>::orientation, "", FieldUse::Flown},
    {"discInclination", &FlightStateOf<N>::discInclination, "rad", FieldUse::Flown},
    {"layDownAngle", &FlightStateOf<N>::layDownAngle, "rad", FieldUse::Launch},
    {"viewAngleRad", &FlightStateOf<N>::viewAngleRad, "rad", FieldUse::View},
});

inline constexpr const auto& kStateFields = kStateFieldsOf<Single>;
inline constexpr std::size_t kStateFieldCount = kStateFields.size();

// Every member of the state is in the table, once, under a name of its own.
static_assert(sizeof(FlightState) == kStateFieldCount * sizeof(Single), "a field of FlightState is not in its table");
static_assert([] {
  for (std::size_t i = 0; i < kStateFieldCount; ++i) {
    for (std::size_t j = i + 1; j < kStateFieldCount; ++j) {
      if (kStateFields[i].member == kStateFields[j].member || kStateFields[i].name == kStateFields[j].name) {
        return false;
      }
    }
  }
  return true;
}(), "a field of FlightState is in its table twice");

// The place of a field in kStateFields.
template <class N>
constexpr std::size_t fieldIndex(N FlightStateOf<N>::*member) {
  for (std::size_t i = 0; i < kStateFieldCount; ++i) {
    if (kStateFieldsOf<N>[i].member == member) return i;
  }
  return kStateFieldCount;
}

// Which fields forEachField visits.
enum class FieldSet { All, Stepped, Traced };

namespace detail {

template <std::size_t I, FieldSet Which, class Each, class... States>
constexpr void visitField(Each& each, States&... states) {
  constexpr StateField<Single> field = kStateFields[I];
  if constexpr (Which == FieldSet::All || (Which == FieldSet::Stepped && field.stepped()) ||
                (Which == FieldSet::Traced && field.traced())) {
    each(std::integral_constant<std::size_t, I>{},
         (states.*(kStateFieldsOf<typename std::remove_const_t<States>::Number>[I].member))...);
  }
}

}  // namespace detail

// Calls each(index, field...) for the fields of `states` in the table's
// order, unrolled, `index` a std::integral_constant of the field's place and
// `field` the states' member there, side by side for states of different
// number types.
template <FieldSet Which = FieldSet::All, class Each, class... States>
constexpr void forEachField(Each&& each, States&... states) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (detail::visitField<I, Which>(each, states...), ...);
  }(std::make_index_sequence<kStateFieldCount>{});
}

// Degrees to radians as the flight model converts them: times kPi, then / 180.
Single toRadians(Single degrees);

FlightState makeLaunchState(const FlightParameters& parameters, PlotMode plotMode);

}  // namespace boomerang
