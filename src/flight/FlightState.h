// The state of one flight, and the launch state built from the parameters.
#pragma once

#include "console/Single.h"
#include "flight/FlightParameters.h"
#include "flight/PlotMode.h"

namespace boomerang {

// pi as the flight model uses it: a right angle is 1.57 radians.
inline constexpr Single kPi = 3.14F;

struct FlightState {
  Single speed;           // m/s
  Single aimAngle;        // rad, elevation of the aim axis
  Single tiltAngle;       // rad, elevation of the tilt axis
  Single layDownAngle;    // rad, split of the turn between spin and lay-down
  Single viewAngleRad;    // rad, elevation of the viewpoint
  Single spinPhase;       // rad, from the aim axis to the direction of travel
  Single headingPhi;      // rad, azimuth term of the aim axis
  Single headingPsi;      // rad, azimuth term of the tilt axis
  Single phiOffset;       // rad, folded into headingPhi after flips
  Single psiOffset;       // rad, folded into headingPsi after flips
  Single orientation = 1; // +1 or -1
  Single discInclination; // rad, inclination of the plane of travel
  Single x;               // m, along the throw
  Single y;               // m, across it
  Single z;               // m, height
};

// Degrees to radians as the flight model converts them: times kPi, then / 180.
Single toRadians(Single degrees);

FlightState makeLaunchState(const FlightParameters& parameters, PlotMode plotMode);

}  // namespace boomerang
