// The five launch values of the menu, and the plot modes. Their ranges,
// labels and units are in flight/LaunchValues.h.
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

enum class PlotMode { Perspective, FourView };

}  // namespace boomerang
