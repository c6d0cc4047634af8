// The five launch values of the menu.
#pragma once

#include "console/Single.h"

namespace boomerang {

struct FlightParameters {
  Single velocity = 32;   // metres per second, 0 to 50
  Single aim = 15;        // degrees above the horizon, 0 to 45
  Single tilt = 10;       // degrees, 0 to 45
  Single layDown = 7;     // degrees, 0 to 50
  Single viewAngle = 30;  // degrees, 0 to 90; only the views read it
};

}  // namespace boomerang
