// The four-view layout: top, front and side views as dots, and a small
// perspective view, all at 2.5 pixels per metre, with a frame and labels.
#pragma once

#include "console/Console.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "views/PerspectiveView.h"

namespace boomerang {

inline constexpr Single kFourViewScale = 2.5F;
// Where the small perspective view's path starts: a fixed point at the
// launch stalk's foot for a view angle of 90 degrees, whatever the angle.
inline constexpr Single kFourViewPathStartX = 240;
inline constexpr Single kFourViewPathStartY = 180;
// The small perspective view's point below the launch point on its ground
// line.
inline constexpr Single kFourViewPerspectiveOriginX = 140;
inline constexpr Single kFourViewPerspectiveGroundLineY = 185;

// The trace at the launch: the small perspective view's, at kFourViewScale.
ViewTrace startFourViewTrace();

// The frame lines and the five "V=" ... "E=" labels, with the text cursor at
// row 1, column 1 of the graphics screen.
void drawFourViewFrame(Console& console, const FlightParameters& parameters);

void drawFourViewPoint(GraphicsScreen& screen, const FlightState& state, ViewTrace& trace);

}  // namespace boomerang
