// The flight step. Every statement is evaluated in this order and grouping:
// in single precision the order decides the last bits of every result.
#include "flight/FlightStep.h"

namespace boomerang {

Single arcsine(Single x) { return atan(x / sqrt(((-x) * x) + Single(1))); }

void stepFlight(FlightState& s) {
  const Single stepLength = s.speed * kTimeStep;
  const Single aimAxisStep = cos(s.spinPhase) * stepLength;
  const Single tiltAxisStep = sin(s.spinPhase) * stepLength;
  s.x = (s.x - ((cos(s.tiltAngle) * sin(s.headingPsi)) * tiltAxisStep)) +
        ((cos(s.aimAngle) * cos(s.headingPhi)) * aimAxisStep);
  s.y = (s.y - ((cos(s.aimAngle) * sin(s.headingPhi)) * aimAxisStep)) +
        ((cos(s.tiltAngle) * cos(s.headingPsi)) * tiltAxisStep);
  Single climb = (sin(s.tiltAngle) * tiltAxisStep) + (sin(s.aimAngle) * aimAxisStep);
  const Single turn = kTurnPerMetre * stepLength;
  const Single spinIncrement = cos(s.layDownAngle) * turn;
  const Single layDownIncrement = sin(s.layDownAngle) * turn;
  const Single climbAngle = arcsine(climb / stepLength);
  // Speed and inclination are still those from before this step.
  const Single gravityTurn =
      (climbAngle - atan(tan(climbAngle) - ((kGravity / (cos(climbAngle) * s.speed)) * kTimeStep))) *
      cos(s.discInclination);
  climb = climb - (((kTimeStep * kTimeStep) * kGravity) * Single(0.5F));
  s.z = s.z + climb;
  s.speed = sqrt((s.speed * s.speed) - ((kGravity * Single(2)) * climb)) * kSpeedRetention;
  const Single aimChange =
      (((-s.orientation) * sin(s.spinPhase)) * layDownIncrement) - (cos(s.spinPhase) * gravityTurn);
  const Single tiltChange =
      ((cos(s.spinPhase) * s.orientation) * layDownIncrement) - (sin(s.spinPhase) * gravityTurn);
  const Single aimAuxAngle = arcsine(sin(s.aimAngle) / cos(s.tiltAngle));
  const Single tiltAuxAngle = arcsine(sin(s.tiltAngle) / cos(s.aimAngle));
  s.aimAngle = (cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  Single slopeAngle = atan(sin(s.tiltAngle) / sin(s.aimAngle));
  Single sinSqInclination = (sin(s.aimAngle) * sin(s.aimAngle)) + (sin(s.tiltAngle) * sin(s.tiltAngle));

  if (sinSqInclination > Single(1)) {
    // The plane of travel would tip past the vertical: re-derive the
    // elevations and turn the heading offsets by twice the flip shift.
    s.aimAngle = arcsine(sin(aimAuxAngle) * cos(s.tiltAngle));
    s.tiltAngle = arcsine(sin(tiltAuxAngle) * cos(s.aimAngle));
    const Single flipShift = slopeAngle - atan(tan(slopeAngle) * cos(s.discInclination));
    slopeAngle = atan(sin(s.tiltAngle) / sin(s.aimAngle));
    sinSqInclination = (sin(s.aimAngle) * sin(s.aimAngle)) + (sin(s.tiltAngle) * sin(s.tiltAngle));
    if (!(s.orientation == Single(1))) {
      s.orientation = 1;
      s.phiOffset = (s.phiOffset - (flipShift * Single(2))) + kPi;
      s.psiOffset = s.psiOffset - (flipShift * Single(2));
    } else {
      s.orientation = -1;
      s.phiOffset = ((flipShift * Single(2)) + s.phiOffset) - kPi;
      s.psiOffset = (flipShift * Single(2)) + s.psiOffset;
    }
  }

  s.discInclination = arcsine(sqrt(sinSqInclination));
  s.headingPsi = slopeAngle - atan(tan(slopeAngle) * cos(s.discInclination));
  s.headingPhi = arcsine(tan(s.aimAngle) * tan(s.tiltAngle)) - s.headingPsi;
  s.headingPsi = (s.orientation * s.headingPsi) + s.psiOffset;
  s.headingPhi = (-s.phiOffset) + (s.orientation * s.headingPhi);
  s.spinPhase = s.spinPhase + spinIncrement;
}

}  // namespace boomerang
