// A flight as plain numbers, so that the core built without optimisation
// (its own namespace, see CMakeLists.txt) and the core as shipped can be
// compared in one program. This header names no core type: it is included
// on both sides.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace boomerang::testing {

// The fields of a FlightState in the order of its table, each the exact
// value.
using PlainState = std::vector<double>;

// A flight state of either core as plain numbers: forEachField is the state's
// own core's, found by argument-dependent lookup.
template <class State>
PlainState plainOf(const State& s) {
  PlainState plain;
  forEachField([&plain](auto, const auto& field) { plain.push_back(field.toDouble()); }, s);
  return plain;
}

// Whether two states are the same to the bit.
inline bool sameBits(const PlainState& a, const PlainState& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct PlainThrow {
  float velocity, aim, tilt, layDown;
  bool fourView;
};

struct PlainFlight {
  std::vector<PlainState> states;  // the launch state first
  bool faulted = false;
  int faultKind = 0;
  std::uint32_t faultSite = 0;
  PlainState stopped{};  // the state as the faulting step left it
};

// Flies the throw with the core compiled at -O0.
PlainFlight flyUnoptimised(const PlainThrow& t);

}  // namespace boomerang::testing
