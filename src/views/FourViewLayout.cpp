// The four-view layout.
#include "views/FourViewLayout.h"

#include "flight/LaunchValues.h"

namespace boomerang {

void drawFourViewFrame(Console& console, const FlightParameters& parameters) {
  GraphicsScreen& g = console.graphics;
  g.drawLine(0, 100, 319, 100);   // upper from lower quadrants
  g.drawLine(160, 0, 160, 199);   // left from right quadrants
  g.drawLine(10, 185, 150, 185);  // ground line of the front view
  g.drawLine(295, 10, 295, 90);   // ground line of the side view
  for (const LaunchValue& value : kLaunchValues) {
    console.text.printText(value.fourViewLabel);
    console.text.printNumber(parameters.*value.member);
    console.text.newLine();
  }
}

ViewTrace startFourViewTrace() { return ViewTrace{kFourViewScale, kFourViewPathStartX, kFourViewPathStartY}; }

// The trace's scale is kFourViewScale from its start (startFourViewTrace).
void drawFourViewPoint(GraphicsScreen& screen, const FlightState& state, ViewTrace& trace) {
  const Single s = kFourViewScale;
  screen.setPixel(roundCoordinate(s * state.x - Single(20)), roundCoordinate(Single(95) - s * state.y), 3);
  screen.setPixel(roundCoordinate(s * state.x - Single(20)), roundCoordinate(Single(185) - s * state.z), 3);
  screen.setPixel(roundCoordinate(Single(295) - s * state.z), roundCoordinate(Single(95) - s * state.y), 3);
  drawPerspectivePoint(screen, state, trace, kFourViewPerspectiveOriginX, kFourViewPerspectiveGroundLineY);
}

}  // namespace boomerang
