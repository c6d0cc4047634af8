// The perspective view: for every position a stalk from the ground point up to
// the boomerang, and the path from the previously drawn position.
#pragma once

#include "console/Console.h"
#include "console/Single.h"
#include "flight/FlightState.h"
#include "views/ViewTrace.h"

namespace boomerang {

inline constexpr int kStalkColour = 2;
inline constexpr int kPathColour = 3;

// The screen point below the launch point on the ground line, where the
// full-screen view draws the throw from.
inline constexpr Single kPerspectiveOriginX = 160;
inline constexpr Single kPerspectiveGroundLineY = 175;

// The full-screen view's trace at the launch: its first path segment covers
// the launch stalk.
ViewTrace startPerspectiveTrace(const FlightState& launchState);

void drawPerspectivePoint(GraphicsScreen& screen, const FlightState& state, ViewTrace& trace, Single originX,
                          Single groundLineY);

}  // namespace boomerang
