// The four-view layout: frame, labels, the launch dots and the perspective
// quadrant.
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "flight/FlightState.h"
#include "support/FakeHost.h"
#include "views/FourViewLayout.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

// Gives each test a fresh console already in graphics mode, since the drawing functions under test
// only put things on the current screen.
class FourViewLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.graphics.selectGraphicsScreen();
    console.graphics.setBackgroundAndPalette(1, 3);
  }
  std::string row(int r, int n) const {
    return testing::rowCells(console.display, r).substr(0, static_cast<std::size_t>(n));
  }
  int pixel(int x, int y) const { return console.display.pixel(x, y); }
  // Declared before console, which is built from it; members are initialised in the order of their
  // declaration.
  testing::FakeHost host;
  Console console{host};
};

TEST_F(FourViewLayoutTest, TheFrameAndTheLabelsWithTheParameters) {
  FlightParameters parameters;
  // A fraction makes this label one character longer than the others, whose values are whole
  // numbers.
  parameters.layDown = 7.5F;
  drawFourViewFrame(console, parameters);
  EXPECT_EQ(row(1, 6), "V= 32 ");
  EXPECT_EQ(row(2, 6), "A= 15 ");
  EXPECT_EQ(row(3, 6), "T= 10 ");
  EXPECT_EQ(row(4, 7), "L= 7.5 ");
  EXPECT_EQ(row(5, 6), "E= 30 ");
  EXPECT_EQ(console.display.cursorRow, 6);
  EXPECT_EQ(console.display.cursorColumn, 1);
  EXPECT_EQ(pixel(319, 100), 3);
  EXPECT_EQ(pixel(160, 0), 3);
  EXPECT_EQ(pixel(160, 199), 3);
  EXPECT_EQ(pixel(10, 185), 3);
  EXPECT_EQ(pixel(150, 185), 3);
  // One pixel beyond the end of a line must be blank. With the lit ends above, this pins where the
  // front view's ground line starts; (295, 91) does the same for the side view's lower end.
  EXPECT_EQ(pixel(9, 185), 0);
  EXPECT_EQ(pixel(295, 10), 3);
  EXPECT_EQ(pixel(295, 90), 3);
  EXPECT_EQ(pixel(295, 91), 0);
}

// The flat views use 2.5 pixels a unit, so the launch height of 2 is 5 pixels: 185 - 5 = 180 in
// the front view and 295 - 5 = 290 in the side view, where height runs to the left.
TEST_F(FourViewLayoutTest, TheLaunchPositionInAllFourViews) {
  const FlightState state = makeLaunchState(FlightParameters{}, PlotMode::FourView);
  ViewTrace trace = startViewTrace(PlotMode::FourView, state);
  drawFourViewPoint(console.graphics, state, trace);
  EXPECT_EQ(pixel(80, 90), 3);   // top view
  EXPECT_EQ(pixel(80, 180), 3);  // front view
  EXPECT_EQ(pixel(290, 90), 3);  // side view
  // The perspective quadrant: the stalk from (240, 183) up to (240, 178), the
  // path from the trace's start (240, 180) over its upper part.
  for (int y = 181; y <= 183; ++y) EXPECT_EQ(pixel(240, y), kStalkColour) << y;
  // The path is drawn after the stalk and wins where they overlap.
  for (int y = 178; y <= 180; ++y) EXPECT_EQ(pixel(240, y), kPathColour) << y;
  EXPECT_EQ(pixel(240, 177), 0);
  EXPECT_EQ(pixel(240, 184), 0);
}

TEST_F(FourViewLayoutTest, AtViewAnglesOf0And90TheFirstSegmentIsOnePixel) {
  for (const float viewAngle : {0.0F, 90.0F}) {
    // Both angles share one console, so the first drawing must be wiped or its pixel would satisfy
    // the second check.
    console.display.pixels.fill(0);
    FlightParameters parameters;
    parameters.viewAngle = viewAngle;
    const FlightState state = makeLaunchState(parameters, PlotMode::FourView);
    ViewTrace trace = startViewTrace(PlotMode::FourView, state);
    drawFourViewPoint(console.graphics, state, trace);
    EXPECT_EQ(pixel(240, 180), kPathColour) << viewAngle;
    // Drawing moves the trace on to the point just drawn, which here rounds to the pixel it
    // started from.
    EXPECT_EQ(roundCoordinate(trace.lastScreenX), 240);
    EXPECT_EQ(roundCoordinate(trace.lastScreenY), 180);
  }
}

TEST_F(FourViewLayoutTest, ALandingBelowTheGroundFallsBeyondTheGroundLines) {
  FlightState state = makeLaunchState(FlightParameters{}, PlotMode::FourView);
  state.z = -0.8F;  // 2 pixels below the ground
  ViewTrace trace = startViewTrace(PlotMode::FourView, state);
  drawFourViewPoint(console.graphics, state, trace);
  // At 2.5 pixels a unit, -0.8 is 2 pixels past the ground lines: 185 + 2 = 187 and 295 + 2 = 297.
  // The point is not held at the ground.
  EXPECT_EQ(pixel(80, 187), 3);
  EXPECT_EQ(pixel(297, 90), 3);
}

}  // namespace
}  // namespace boomerang
