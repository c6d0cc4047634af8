// The launch state of a flight.
#include "flight/FlightState.h"

namespace boomerang {

Single toRadians(Single degrees) { return (degrees * kPi) / Single(180); }

FlightState makeLaunchState(const FlightParameters& parameters, PlotMode plotMode) {
  FlightState s;
  s.speed = parameters.velocity;
  s.aimAngle = toRadians(parameters.aim);
  s.viewAngleRad = toRadians(parameters.viewAngle);
  s.spinPhase = 0;
  s.tiltAngle = toRadians(parameters.tilt);
  s.layDownAngle = toRadians(parameters.layDown);
  s.headingPhi = 0;
  s.headingPsi = sin(s.aimAngle) * s.tiltAngle;
  s.x = 0;
  s.y = 2;
  s.z = 2;
  // The four views start at x = 40, the middle of the left-hand views. Every
  // later x is a rounded sum from there, so their path is not the
  // perspective path shifted by 40: the start is part of the flight.
  if (plotMode == PlotMode::FourView) s.x = 40;
  s.phiOffset = 0;
  s.psiOffset = 0;
  s.orientation = 1;
  s.discInclination = 0;
  return s;
}

}  // namespace boomerang
