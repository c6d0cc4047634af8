// The statements of the flight step over a number type; see
// FlightStatements.h, the one file that includes this one in the core. No
// include guard and no includes: it is included inside a namespace.

// atan(x / sqrt(-x * x + 1)), in that order; only defined for -1 < x < 1.
template <class N>
N arcsineOf(N x) {
  return atan(x / sqrt(((-x) * x) + N(Single(1))));
}

namespace statements {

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

}  // namespace statements

template <class State>
void flightStatements(State& s) {
  using N = decltype(State::speed);
  using SineCosine = statements::SineCosine<N>;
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

