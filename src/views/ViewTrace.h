// Where a plot's path was last drawn, and where it starts.
#pragma once

#include "console/Single.h"
#include "flight/FlightState.h"
#include "flight/PlotMode.h"

namespace boomerang {

struct ViewTrace {
  Single viewScale;    // pixels per metre
  Single lastScreenX;  // last path point drawn, unrounded
  Single lastScreenY;
};

// The trace of either plot at the launch: the perspective view's or the
// four-view layout's.
ViewTrace startViewTrace(PlotMode plotMode, const FlightState& launchState);

}  // namespace boomerang
