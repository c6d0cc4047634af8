// A throw by its four launch values, the view angle left at its default.
#pragma once

#include "flight/FlightParameters.h"

namespace boomerang::testing {

inline FlightParameters throwOf(float velocity, float aim, float tilt, float layDown) {
  FlightParameters parameters;
  parameters.velocity = velocity;
  parameters.aim = aim;
  parameters.tilt = tilt;
  parameters.layDown = layDown;
  return parameters;
}

}  // namespace boomerang::testing
