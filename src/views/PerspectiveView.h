// The perspective view: for every position a stalk from the ground point up to
// the boomerang, and the path from the previously drawn position.
#pragma once

#include "console/Console.h"
#include "console/Single.h"
#include "flight/FlightState.h"
#include "flight/PlotMode.h"

namespace boomerang {

inline constexpr int kStalkColour = 2;
inline constexpr int kPathColour = 3;

struct ViewTrace {
  Single viewScale;    // pixels per metre
  Single lastScreenX;  // last path point drawn, unrounded
  Single lastScreenY;
};

ViewTrace startViewTrace(PlotMode plotMode, const FlightState& launchState);

void drawPerspectivePoint(GraphicsScreen& screen, const FlightState& state, ViewTrace& trace, Single originX,
                          Single groundLineY);

}  // namespace boomerang
