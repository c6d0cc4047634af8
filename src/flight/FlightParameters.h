// The five launch values of the menu. Their ranges, labels and units are in
// flight/LaunchValues.h.
#pragma once

#include "console/Single.h"

namespace boomerang {

struct FlightParameters {
  Single velocity = 32;
  Single aim = 15;
  Single tilt = 10;
  Single layDown = 7;
  Single viewAngle = 30;  // only the views read it
};

}  // namespace boomerang
