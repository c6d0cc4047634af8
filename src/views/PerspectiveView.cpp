// The perspective view.
#include "views/PerspectiveView.h"

namespace boomerang {

ViewTrace startPerspectiveTrace(const FlightState& launchState) {
  ViewTrace trace;
  const Single e = launchState.viewAngleRad;
  trace.viewScale = Single(6) - (sin(e) * Single(2));
  trace.lastScreenX = kPerspectiveOriginX;
  // The launch point's ground point, by the same operations as a drawing, so
  // that the first path segment covers the launch stalk exactly.
  trace.lastScreenY = kPerspectiveGroundLineY - (sin(e) * trace.viewScale) * launchState.z;
  return trace;
}

void drawPerspectivePoint(GraphicsScreen& screen, const FlightState& state, ViewTrace& trace, Single originX,
                          Single groundLineY) {
  const Single s = trace.viewScale;
  const Single e = state.viewAngleRad;
  const Single groundX = s * state.x + originX;
  const Single groundY = groundLineY - (sin(e) * s) * state.y;
  const Single pointX = groundX;
  const Single pointY = groundY - (cos(e) * s) * state.z;
  screen.drawLine(roundCoordinate(groundX), roundCoordinate(groundY), roundCoordinate(pointX),
                  roundCoordinate(pointY), kStalkColour);
  screen.drawLine(roundCoordinate(trace.lastScreenX), roundCoordinate(trace.lastScreenY), roundCoordinate(pointX),
                  roundCoordinate(pointY), kPathColour);
  trace.lastScreenX = pointX;
  trace.lastScreenY = pointY;
}

}  // namespace boomerang
