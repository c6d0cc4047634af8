// A flight as plain numbers, so that the core built without optimisation
// (its own namespace, see CMakeLists.txt) and the core as shipped can be
// compared in one program. This header names no core type: it is included
// on both sides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace boomerang::testing {

// The fields of a FlightState in declaration order, each the exact value.
using PlainState = std::array<double, 15>;

// A flight state of either core as plain numbers.
template <class State>
PlainState plainOf(const State& s) {
  return {s.speed.toDouble(),        s.aimAngle.toDouble(),   s.tiltAngle.toDouble(),  s.layDownAngle.toDouble(),
          s.viewAngleRad.toDouble(), s.spinPhase.toDouble(),  s.headingPhi.toDouble(), s.headingPsi.toDouble(),
          s.phiOffset.toDouble(),    s.psiOffset.toDouble(),  s.orientation.toDouble(), s.discInclination.toDouble(),
          s.x.toDouble(),            s.y.toDouble(),          s.z.toDouble()};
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
