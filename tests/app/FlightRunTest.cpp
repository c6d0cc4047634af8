// The flight run: the double drawing, the poll after every drawing, the wait
// after the landing, and a flight that cannot be flown on.
#include <gtest/gtest.h>

#include <string>

#include "app/FlightRun.h"
#include "console/Console.h"
#include "flight/FlightStep.h"
#include "support/FakeHost.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

TEST(FlightRunTest, TheDefaultFlightDraws148TimesThenWaitsForAKey) {
  for (const PlotMode mode : {PlotMode::Perspective, PlotMode::FourView}) {
    testing::FakeHost host({"9"});
    Console console(host);
    const FlightParameters parameters;
    runFlight(console, parameters, mode);
    EXPECT_EQ(host.polls(), 148);  // the launch, 73 positions twice, the landing
    EXPECT_EQ(host.waits(), 1);    // the "9" after the landing only ends the run
    EXPECT_EQ(console.display.screenKind, ScreenKind::Graphics);
    EXPECT_EQ(graphicsColourNumbers(console.display), (std::array<int, 4>{1, 3, 5, 7}));
  }
}

TEST(FlightRunTest, AKeyDuringTheFlightEndsItAtOnceWithoutAnotherWait) {
  testing::FakeHost host;
  host.typeAfterPolls("6", 9);  // found by the tenth poll
  Console console(host);
  runFlight(console, FlightParameters{}, PlotMode::Perspective);
  EXPECT_EQ(host.polls(), 10);
  EXPECT_EQ(host.waits(), 0);
}

TEST(FlightRunTest, AKeyTypedAheadEndsTheRunAfterTheLaunchDrawing) {
  testing::FakeHost host;
  host.typeAfterPolls("x", 0);
  Console console(host);
  runFlight(console, FlightParameters{}, PlotMode::FourView);
  EXPECT_EQ(host.polls(), 1);
  // The frame and labels were drawn before the launch position.
  EXPECT_EQ(console.display.cell(1, 1).character, 'V');
  EXPECT_EQ(console.display.pixel(80, 90), 3);
}

TEST(FlightRunTest, EveryPositionIsDrawnBeforeItsPoll) {
  // Each poll shows the display: the host sees a new picture at every drawing.
  testing::FakeHost host({"a"});
  Console console(host);
  runFlight(console, FlightParameters{}, PlotMode::Perspective);
  EXPECT_EQ(host.presents(), 148);  // the wait after the landing has nothing new to show
}

TEST(FlightRunTest, AFlightThatCannotGoOnStopsWithANoticeAndWaitsForAKey) {
  struct Case {
    float velocity, aim, tilt;
    const char* velocityLabel;  // the four views' first label
  };
  for (const Case c : {Case{0, 15, 10, "V= 0"}, Case{0.3F, 0, 45, "V= .3"}}) {
    for (const PlotMode mode : {PlotMode::Perspective, PlotMode::FourView}) {
      SCOPED_TRACE(c.velocityLabel);
      testing::FakeHost host({"k"});
      Console console(host);
      FlightParameters parameters;
      parameters.velocity = c.velocity;
      parameters.aim = c.aim;
      parameters.tilt = c.tilt;
      runFlight(console, parameters, mode);
      EXPECT_EQ(host.polls(), 1);  // the launch position was drawn
      EXPECT_EQ(host.waits(), 1);
      // The notice on the bottom row alone: nothing scrolled, nothing wrapped.
      EXPECT_EQ(testing::rowText(console.display, 25), kFlightStoppedNotice);
      EXPECT_EQ(testing::rowText(console.display, 24), "");
      EXPECT_EQ(console.display.cursorRow, 25);
      if (mode == PlotMode::Perspective) {
        EXPECT_EQ(console.display.pixel(160, 165), 3);  // the launch stalk is still on the screen
      } else {
        EXPECT_EQ(testing::rowText(console.display, 1), c.velocityLabel);  // the labels show the throw
        EXPECT_EQ(console.display.pixel(80, 90), 3);                     // the launch in the top view
      }
    }
  }
}

}  // namespace
}  // namespace boomerang
