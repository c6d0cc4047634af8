// The flight step statement by statement in the host's plain float, with its
// library functions and no range or fault checks: the limit a strict step
// is measured against.
#pragma once

#include <cmath>

#include "flight/FlightParameters.h"
#include "flight/FlightState.h"

namespace boomerang::bench {

// The state's fields in host floats.
using FloatState = FlightStateOf<float>;

// Angles arrive in degrees and leave in radians, with pi taken as 3.14, so a tilt of 90 becomes 90
// * 3.14 / 180 = 1.57. Fields not assigned here start at zero through the braces.
inline FloatState floatLaunch(const FlightParameters& p) {
  const float pi = 3.14F;
  FloatState s{};
  s.speed = static_cast<float>(p.velocity.toDouble());
  s.aimAngle = static_cast<float>(p.aim.toDouble()) * pi / 180.0F;
  s.tiltAngle = static_cast<float>(p.tilt.toDouble()) * pi / 180.0F;
  s.layDownAngle = static_cast<float>(p.layDown.toDouble()) * pi / 180.0F;
  // Reads the aim and tilt in radians, so it has to follow their conversion above.
  s.headingPsi = std::sin(s.aimAngle) * s.tiltAngle;
  s.orientation = 1.0F;
  s.y = 2.0F;
  s.z = 2.0F;
  return s;
}

// The arcsine by way of the arctangent: 0.5 gives atan(0.5 / sqrt(0.75)), about 0.5236. At 1 or -1
// the divisor is zero and the infinite quotient still yields a quarter turn; beyond that the root
// is NaN, and so is the result.
inline float floatArcsine(float x) { return std::atan(x / std::sqrt(((-x) * x) + 1.0F)); }

// As the strict step, each angle's sine and cosine is evaluated once.
inline void floatStep(FloatState& s) {
  const float timeStep = 0.1F, gravity = 9.810001373291015625F, pi = 3.14F;
  // These are all taken before any field changes, so the updates of position and angles below read
  // the state as it was when the step began.
  const float sinS = std::sin(s.spinPhase), cosS = std::cos(s.spinPhase);
  const float sinA = std::sin(s.aimAngle), cosA = std::cos(s.aimAngle);
  const float sinT = std::sin(s.tiltAngle), cosT = std::cos(s.tiltAngle);
  const float sinPhi = std::sin(s.headingPhi), cosPhi = std::cos(s.headingPhi);
  const float sinPsi = std::sin(s.headingPsi), cosPsi = std::cos(s.headingPsi);
  const float sinL = std::sin(s.layDownAngle), cosL = std::cos(s.layDownAngle);
  const float stepLength = s.speed * timeStep;
  const float aimAxisStep = cosS * stepLength;
  const float tiltAxisStep = sinS * stepLength;
  s.x = (s.x - ((cosT * sinPsi) * tiltAxisStep)) + ((cosA * cosPhi) * aimAxisStep);
  s.y = (s.y - ((cosA * sinPhi) * aimAxisStep)) + ((cosT * cosPsi) * tiltAxisStep);
  float climb = (sinT * tiltAxisStep) + (sinA * aimAxisStep);
  // At speed 25 the step is 2.5 long and the turn 0.15 radians, which the lay-down angle's cosine
  // and sine split between the spin and the tipping of the disc.
  const float turn = 0.06F * stepLength;
  const float spinIncrement = cosL * turn;
  const float layDownIncrement = sinL * turn;
  // The climb over the step's length is the sine of the climb angle; it must be taken before
  // gravity's drop is subtracted from climb below.
  const float climbAngle = floatArcsine(climb / stepLength);
  const float sinClimb = std::sin(climbAngle), cosClimb = std::cos(climbAngle);
  const float cosInclination = std::cos(s.discInclination);
  // How far gravity bends the path in one step: the climb angle less the angle after the fall. In
  // level flight at speed 25 that is atan(9.81 / 25 * 0.1), about 0.039, before the cosine scales
  // it.
  const float gravityTurn =
      (climbAngle - std::atan((sinClimb / cosClimb) - ((gravity / (cosClimb * s.speed)) * timeStep))) *
      cosInclination;
  climb = climb - (((timeStep * timeStep) * gravity) * 0.5F);
  s.z = s.z + climb;
  // Height gained is paid for in speed, with climb already net of the drop, and then 2.5 percent
  // is lost. From 25 with a climb of -0.049: sqrt(625 + 0.962) * 0.975, about 24.39.
  s.speed = std::sqrt((s.speed * s.speed) - ((gravity * 2.0F) * climb)) * 0.975F;
  const float aimChange = (((-s.orientation) * sinS) * layDownIncrement) - (cosS * gravityTurn);
  const float tiltChange = ((cosS * s.orientation) * layDownIncrement) - (sinS * gravityTurn);
  // Both auxiliary angles come from the old aim and tilt; they weight the changes just below and
  // serve again if the disc flips.
  const float aimAuxAngle = floatArcsine(sinA / cosT);
  const float tiltAuxAngle = floatArcsine(sinT / cosA);
  s.aimAngle = (std::cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (std::cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  float sinAim = std::sin(s.aimAngle);
  float sinTilt = std::sin(s.tiltAngle);
  float slopeAngle = std::atan(sinTilt / sinAim);
  float sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
  // The sum is the squared sine of the disc's inclination, and above 1 it has no arcsine. With aim
  // and tilt both at 50 degrees it is about 1.17, so the angles are folded back and the
  // orientation changes sign.
  if (sinSqInclination > 1.0F) {
    s.aimAngle = floatArcsine(std::sin(aimAuxAngle) * std::cos(s.tiltAngle));
    // Uses the aim angle just replaced, while the line above used the tilt not yet replaced; the
    // order of the two matters.
    s.tiltAngle = floatArcsine(std::sin(tiltAuxAngle) * std::cos(s.aimAngle));
    const float flipShift = slopeAngle - std::atan((std::sin(slopeAngle) / std::cos(slopeAngle)) * cosInclination);
    sinAim = std::sin(s.aimAngle);
    sinTilt = std::sin(s.tiltAngle);
    slopeAngle = std::atan(sinTilt / sinAim);
    sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
    if (s.orientation != 1.0F) {
      s.orientation = 1.0F;
      s.phiOffset = (s.phiOffset - (flipShift * 2.0F)) + pi;
      s.psiOffset = s.psiOffset - (flipShift * 2.0F);
    } else {
      s.orientation = -1.0F;
      s.phiOffset = ((flipShift * 2.0F) + s.phiOffset) - pi;
      s.psiOffset = (flipShift * 2.0F) + s.psiOffset;
    }
  }
  s.discInclination = floatArcsine(std::sqrt(sinSqInclination));
  // Needs the inclination of the new attitude, so discInclination is set first.
  s.headingPsi =
      slopeAngle - std::atan((std::sin(slopeAngle) / std::cos(slopeAngle)) * std::cos(s.discInclination));
  const float tanAim = sinAim / std::cos(s.aimAngle);
  const float tanTilt = sinTilt / std::cos(s.tiltAngle);
  // Subtracts headingPsi while it is still bare; the next line gives it its sign and offset.
  s.headingPhi = floatArcsine(tanAim * tanTilt) - s.headingPsi;
  s.headingPsi = (s.orientation * s.headingPsi) + s.psiOffset;
  s.headingPhi = (-s.phiOffset) + (s.orientation * s.headingPhi);
  s.spinPhase = s.spinPhase + spinIncrement;
}

}  // namespace boomerang::bench
