// The statements of the flight step, written once over a number type so that
// the scalar step and any batched step run the same statements in the same
// order and grouping: in single precision the order decides the last bits of
// every result.
//
// `State` has the fields of FlightState, each of a number type N that offers
// +, -, *, /, unary minus, comparisons, construction from a Single, and (found
// by argument-dependent lookup) sqrt, sin, cos, atan, sinCos (a pair with
// .sine and .cosine), tangentOf(sine, cosine), and planeTips(condition). The
// last says whether the step takes the flip branch: the scalar step takes it
// where the condition holds; a batched step may instead leave such a throw's
// step to the scalar step and return false.
#pragma once

#include "console/Single.h"
#include "flight/FlightState.h"

namespace boomerang {

inline constexpr Single kTimeStep = 0.1F;
// One unit in the last place above the single value nearest to 9.81; the
// flight is computed with this value of gravity.
inline constexpr Single kGravity = 9.810001373291015625F;
inline constexpr Single kTurnPerMetre = 0.06F;
inline constexpr Single kSpeedRetention = 0.975F;

// atan(x / sqrt(-x * x + 1)), in that order; only defined for -1 < x < 1.
template <class N>
N arcsineOf(N x) {
  return atan(x / sqrt(((-x) * x) + N(Single(1))));
}

// The scalar step's hooks: a zero cosine in a tangent is the arithmetic's
// Tangent fault, and the flip branch is taken where its condition holds.
inline Single tangentOf(Single sine, Single cosine) {
  if (cosine == Single(0)) throw Fault{FaultKind::DivisionByZero, FaultSite::Tangent};
  return sine / cosine;
}

inline bool planeTips(bool condition) { return condition; }

namespace detail {

// The sine and cosine of one angle, each evaluated once per step for all the
// statements that use that angle: the results are the same as evaluating
// them anew, and neither can fault.
template <class N>
struct SineCosine {
  explicit SineCosine(N angle) {
    const auto both = sinCos(angle);
    sine = both.sine;
    cosine = both.cosine;
  }
  SineCosine(N sineOfAngle, N cosineOfAngle) : sine(sineOfAngle), cosine(cosineOfAngle) {}
  N sine;
  N cosine;
  // tan as the arithmetic defines it: sine over cosine, a zero cosine faults.
  N tangent() const { return tangentOf(sine, cosine); }
};

}  // namespace detail

template <class State>
void flightStatements(State& s) {
  using N = decltype(State::speed);
  using SineCosine = detail::SineCosine<N>;
  const N one = N(Single(1));
  const N two = N(Single(2));
  // The angles as they stand at the start of the step.
  const SineCosine spin(s.spinPhase);
  const SineCosine aim(s.aimAngle);
  const SineCosine tilt(s.tiltAngle);
  const SineCosine phi(s.headingPhi);
  const SineCosine psi(s.headingPsi);
  const SineCosine layDown(s.layDownAngle);

  const N stepLength = s.speed * N(kTimeStep);
  const N aimAxisStep = spin.cosine * stepLength;
  const N tiltAxisStep = spin.sine * stepLength;
  s.x = (s.x - ((tilt.cosine * psi.sine) * tiltAxisStep)) + ((aim.cosine * phi.cosine) * aimAxisStep);
  s.y = (s.y - ((aim.cosine * phi.sine) * aimAxisStep)) + ((tilt.cosine * psi.cosine) * tiltAxisStep);
  N climb = (tilt.sine * tiltAxisStep) + (aim.sine * aimAxisStep);
  const N turn = N(kTurnPerMetre) * stepLength;
  const N spinIncrement = layDown.cosine * turn;
  const N layDownIncrement = layDown.sine * turn;
  const N climbAngle = arcsineOf(climb / stepLength);
  // Speed and inclination are still those from before this step.
  const SineCosine climbing(climbAngle);
  const N cosInclination = cos(s.discInclination);
  const N gravityTurn =
      (climbAngle - atan(climbing.tangent() - ((N(kGravity) / (climbing.cosine * s.speed)) * N(kTimeStep)))) *
      cosInclination;
  climb = climb - (((N(kTimeStep) * N(kTimeStep)) * N(kGravity)) * N(Single(0.5F)));
  s.z = s.z + climb;
  s.speed = sqrt((s.speed * s.speed) - ((N(kGravity) * two) * climb)) * N(kSpeedRetention);
  const N aimChange = (((-s.orientation) * spin.sine) * layDownIncrement) - (spin.cosine * gravityTurn);
  const N tiltChange = ((spin.cosine * s.orientation) * layDownIncrement) - (spin.sine * gravityTurn);
  const N aimAuxAngle = arcsineOf(aim.sine / tilt.cosine);
  const N tiltAuxAngle = arcsineOf(tilt.sine / aim.cosine);
  s.aimAngle = (cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  N sinAim = sin(s.aimAngle);
  N sinTilt = sin(s.tiltAngle);
  N slopeAngle = atan(sinTilt / sinAim);
  N sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);

  if (planeTips(sinSqInclination > one)) {
    // The plane of travel would tip past the vertical: re-derive the
    // elevations and turn the heading offsets by twice the flip shift.
    s.aimAngle = arcsineOf(sin(aimAuxAngle) * cos(s.tiltAngle));
    s.tiltAngle = arcsineOf(sin(tiltAuxAngle) * cos(s.aimAngle));
    const N flipShift = slopeAngle - atan(SineCosine(slopeAngle).tangent() * cosInclination);
    sinAim = sin(s.aimAngle);
    sinTilt = sin(s.tiltAngle);
    slopeAngle = atan(sinTilt / sinAim);
    sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
    if (planeTips(!(s.orientation == one))) {
      s.orientation = one;
      s.phiOffset = (s.phiOffset - (flipShift * two)) + N(kPi);
      s.psiOffset = s.psiOffset - (flipShift * two);
    } else {
      s.orientation = -one;
      s.phiOffset = ((flipShift * two) + s.phiOffset) - N(kPi);
      s.psiOffset = (flipShift * two) + s.psiOffset;
    }
  }

  s.discInclination = arcsineOf(sqrt(sinSqInclination));
  s.headingPsi = slopeAngle - atan(SineCosine(slopeAngle).tangent() * cos(s.discInclination));
  const N tanAim = SineCosine{sinAim, cos(s.aimAngle)}.tangent();
  const N tanTilt = SineCosine{sinTilt, cos(s.tiltAngle)}.tangent();
  s.headingPhi = arcsineOf(tanAim * tanTilt) - s.headingPsi;
  s.headingPsi = (s.orientation * s.headingPsi) + s.psiOffset;
  s.headingPhi = (-s.phiOffset) + (s.orientation * s.headingPhi);
  s.spinPhase = s.spinPhase + spinIncrement;
}

}  // namespace boomerang
