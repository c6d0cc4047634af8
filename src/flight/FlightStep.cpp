// The flight step. Every statement is evaluated in this order and grouping:
// in single precision the order decides the last bits of every result.
#include "flight/FlightStep.h"

namespace boomerang {

Single arcsine(Single x) { return atan(x / sqrt(((-x) * x) + Single(1))); }

namespace {

// The sine and cosine of one angle, each evaluated once per step for all the
// statements that use that angle: the results are the same as evaluating
// them anew, and neither can fault.
struct SineCosine {
  explicit SineCosine(Single angle) {
    const SineAndCosine both = sinCos(angle);
    sine = both.sine;
    cosine = both.cosine;
  }
  SineCosine(Single sineOfAngle, Single cosineOfAngle) : sine(sineOfAngle), cosine(cosineOfAngle) {}
  Single sine;
  Single cosine;
  // tan as the arithmetic defines it: sine over cosine, a zero cosine faults.
  Single tangent() const {
    if (cosine == Single(0)) throw Fault{FaultKind::DivisionByZero, FaultSite::Tangent};
    return sine / cosine;
  }
};

}  // namespace

void stepFlight(FlightState& s) {
  // The angles as they stand at the start of the step.
  const SineCosine spin(s.spinPhase);
  const SineCosine aim(s.aimAngle);
  const SineCosine tilt(s.tiltAngle);
  const SineCosine phi(s.headingPhi);
  const SineCosine psi(s.headingPsi);
  const SineCosine layDown(s.layDownAngle);

  const Single stepLength = s.speed * kTimeStep;
  const Single aimAxisStep = spin.cosine * stepLength;
  const Single tiltAxisStep = spin.sine * stepLength;
  s.x = (s.x - ((tilt.cosine * psi.sine) * tiltAxisStep)) + ((aim.cosine * phi.cosine) * aimAxisStep);
  s.y = (s.y - ((aim.cosine * phi.sine) * aimAxisStep)) + ((tilt.cosine * psi.cosine) * tiltAxisStep);
  Single climb = (tilt.sine * tiltAxisStep) + (aim.sine * aimAxisStep);
  const Single turn = kTurnPerMetre * stepLength;
  const Single spinIncrement = layDown.cosine * turn;
  const Single layDownIncrement = layDown.sine * turn;
  const Single climbAngle = arcsine(climb / stepLength);
  // Speed and inclination are still those from before this step.
  const SineCosine climbing(climbAngle);
  const Single cosInclination = cos(s.discInclination);
  const Single gravityTurn =
      (climbAngle - atan(climbing.tangent() - ((kGravity / (climbing.cosine * s.speed)) * kTimeStep))) *
      cosInclination;
  climb = climb - (((kTimeStep * kTimeStep) * kGravity) * Single(0.5F));
  s.z = s.z + climb;
  s.speed = sqrt((s.speed * s.speed) - ((kGravity * Single(2)) * climb)) * kSpeedRetention;
  const Single aimChange = (((-s.orientation) * spin.sine) * layDownIncrement) - (spin.cosine * gravityTurn);
  const Single tiltChange = ((spin.cosine * s.orientation) * layDownIncrement) - (spin.sine * gravityTurn);
  const Single aimAuxAngle = arcsine(aim.sine / tilt.cosine);
  const Single tiltAuxAngle = arcsine(tilt.sine / aim.cosine);
  s.aimAngle = (cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  Single sinAim = sin(s.aimAngle);
  Single sinTilt = sin(s.tiltAngle);
  Single slopeAngle = atan(sinTilt / sinAim);
  Single sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);

  if (sinSqInclination > Single(1)) {
    // The plane of travel would tip past the vertical: re-derive the
    // elevations and turn the heading offsets by twice the flip shift.
    s.aimAngle = arcsine(sin(aimAuxAngle) * cos(s.tiltAngle));
    s.tiltAngle = arcsine(sin(tiltAuxAngle) * cos(s.aimAngle));
    const Single flipShift = slopeAngle - atan(SineCosine(slopeAngle).tangent() * cosInclination);
    sinAim = sin(s.aimAngle);
    sinTilt = sin(s.tiltAngle);
    slopeAngle = atan(sinTilt / sinAim);
    sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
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
  s.headingPsi = slopeAngle - atan(SineCosine(slopeAngle).tangent() * cos(s.discInclination));
  const Single tanAim = SineCosine{sinAim, cos(s.aimAngle)}.tangent();
  const Single tanTilt = SineCosine{sinTilt, cos(s.tiltAngle)}.tangent();
  s.headingPhi = arcsine(tanAim * tanTilt) - s.headingPsi;
  s.headingPsi = (s.orientation * s.headingPsi) + s.psiOffset;
  s.headingPhi = (-s.phiOffset) + (s.orientation * s.headingPhi);
  s.spinPhase = s.spinPhase + spinIncrement;
}

}  // namespace boomerang
