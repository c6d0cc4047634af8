// The perspective view: the launch stalk, the first path segment and the
// repainting of a position drawn twice.
#include <gtest/gtest.h>

#include "console/Console.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "support/FakeHost.h"
#include "views/PerspectiveView.h"

namespace boomerang {
namespace {

// Each test gets its own console, already switched to the graphics screen, and judges a drawing by
// reading back the display's pixels.
class PerspectiveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.graphics.selectGraphicsScreen();
    console.graphics.setBackgroundAndPalette(1, 3);
  }
  // Only the view angle varies; every other parameter keeps its default. The state is built for
  // the perspective plot even where a test hands it to the four-view trace.
  FlightState launch(Single viewAngle) {
    FlightParameters parameters;
    parameters.viewAngle = viewAngle;
    return makeLaunchState(parameters, PlotMode::Perspective);
  }
  int pixel(int x, int y) const { return console.display.pixel(x, y); }
  // Any colour number other than 0 counts as lit, whichever colour it is.
  int litCount() const {
    int n = 0;
    for (const auto p : console.display.pixels) n += p != 0 ? 1 : 0;
    return n;
  }
  // Declared before the console, which is built from it: members are initialised in the order of
  // their declaration.
  testing::FakeHost host;
  Console console{host};
};

TEST_F(PerspectiveViewTest, TheTraceStartsAtTheLaunchGroundPoint) {
  const ViewTrace trace = startViewTrace(PlotMode::Perspective, launch(30));
  EXPECT_NEAR(trace.viewScale.toDouble(), 5.0005, 1e-4);
  EXPECT_EQ(trace.lastScreenX, Single(160));
  EXPECT_EQ(roundCoordinate(trace.lastScreenY), 170);
  const ViewTrace fourView = startViewTrace(PlotMode::FourView, launch(30));
  EXPECT_EQ(fourView.viewScale, Single(2.5F));
  EXPECT_EQ(fourView.lastScreenX, Single(240));
  EXPECT_EQ(fourView.lastScreenY, Single(180));
}

TEST_F(PerspectiveViewTest, TheFirstSegmentCoversTheLaunchStalkInPathColour) {
  struct Case {
    float viewAngle;
    int groundY, pointY;
  };
  // At angle 0 the sine term of the ground row vanishes, so row 175 is the ground line itself; at
  // 30 the same term lifts the ground point to row 170.
  for (const Case c : {Case{30, 170, 161}, Case{0, 175, 163}}) {
    // Both cases draw on one display, so the first stalk would otherwise be counted with the
    // second.
    console.display.pixels.fill(0);
    const FlightState state = launch(c.viewAngle);
    ViewTrace trace = startViewTrace(PlotMode::Perspective, state);
    drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
    for (int y = c.pointY; y <= c.groundY; ++y) EXPECT_EQ(pixel(160, y), kPathColour) << c.viewAngle << " " << y;
    // Rows 161 to 170 make 10 pixels, rows 163 to 175 make 13. With the column already checked, an
    // equal count means nothing else is lit.
    EXPECT_EQ(litCount(), c.groundY - c.pointY + 1) << c.viewAngle;
  }
}

TEST_F(PerspectiveViewTest, ARepeatedDrawingRepaintsTheStalkAndKeepsThePoint) {
  FlightState state = launch(30);
  ViewTrace trace = startViewTrace(PlotMode::Perspective, state);
  drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  stepFlight(state);
  drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  const int x = roundCoordinate(trace.viewScale * state.x + kPerspectiveOriginX);
  const int pointY = roundCoordinate(trace.lastScreenY);
  EXPECT_EQ(pixel(x, pointY), kPathColour);
  // The state has not been stepped since the last drawing, so the trace already ends at this very
  // point.
  drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  EXPECT_EQ(pixel(x, pointY), kPathColour);
  // Below the point the whole stalk is magenta again, incoming path or not.
  const int groundY = roundCoordinate(kPerspectiveGroundLineY - (sin(state.viewAngleRad) * trace.viewScale) * state.y);
  for (int y = pointY + 1; y <= groundY; ++y) EXPECT_EQ(pixel(x, y), kStalkColour) << y;
}

TEST_F(PerspectiveViewTest, AViewAngleOf90ShrinksStalksToAPixelOrTwo) {
  FlightState state = launch(90);
  ViewTrace trace = startViewTrace(PlotMode::Perspective, state);
  EXPECT_NEAR(trace.viewScale.toDouble(), 4.0, 1e-5);
  // Stepping without drawing leaves no path on the screen.
  for (int i = 0; i < 10; ++i) stepFlight(state);
  console.display.pixels.fill(0);
  trace.lastScreenX = trace.viewScale * state.x + kPerspectiveOriginX;  // draw the stalk alone
  trace.lastScreenY = Single(0);
  drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  int stalk = 0;
  for (const auto p : console.display.pixels) stalk += p == kStalkColour ? 1 : 0;
  EXPECT_LE(stalk, 2);
}

TEST_F(PerspectiveViewTest, PositionsOffTheScreenRunAlongTheEdge) {
  FlightState state = launch(30);
  ViewTrace trace = startViewTrace(PlotMode::Perspective, state);
  // 5.0005 * 100 + 160 is about 660, well past the last column, 319.
  state.x = 100;  // 660 pixels to the right
  drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  int onEdge = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) onEdge += pixel(319, y) != 0 ? 1 : 0;
  EXPECT_GT(onEdge, 0);
}

}  // namespace
}  // namespace boomerang
