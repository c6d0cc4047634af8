// The launch state built from the menu values.
#include <gtest/gtest.h>

#include <vector>

#include "flight/FlightState.h"

namespace boomerang {
namespace {

// Checks how makeLaunchState turns menu values in degrees into the state a flight starts from. The
// angles become radians in single precision, the heading is derived from aim and tilt, and the
// plot mode sets only the starting x among the values compared. Most comparisons are exact, so a
// changed order of operations or a more precise pi can fail them. The helper s brings a decimal
// literal to single precision first, so that both sides are rounded alike.
Single s(double value) { return Single::fromDouble(value); }

TEST(FlightStateTest, DefaultsGiveTheDocumentedLaunchState) {
  const FlightParameters defaults;
  EXPECT_EQ(defaults.velocity, Single(32));
  EXPECT_EQ(defaults.aim, Single(15));
  EXPECT_EQ(defaults.tilt, Single(10));
  EXPECT_EQ(defaults.layDown, Single(7));
  EXPECT_EQ(defaults.viewAngle, Single(30));

  const FlightState state = makeLaunchState(defaults, PlotMode::Perspective);
  EXPECT_EQ(state.speed, Single(32));
  // Times kPi first, then divided by 180, each rounded: these are the exact values.
  EXPECT_EQ(state.aimAngle, s(0.261666685));
  EXPECT_EQ(state.tiltAngle, s(0.174444452));
  EXPECT_EQ(state.layDownAngle, s(0.122111119));
  EXPECT_EQ(state.viewAngleRad, s(0.523333371));
  // The decimal figure needs a tolerance because it is typed to six places. The next check is
  // exact and pins the formula: sine of the aim times the tilt, both in radians.
  EXPECT_NEAR(state.headingPsi.toDouble(), 0.045127, 5e-7);
  EXPECT_EQ(state.headingPsi, sin(state.aimAngle) * state.tiltAngle);
  EXPECT_EQ(state.x, Single(0));
  EXPECT_EQ(state.y, Single(2));
  EXPECT_EQ(state.z, Single(2));
  EXPECT_EQ(state.orientation, Single(1));
  // Only orientation starts at 1; the spin, the offsets and the inclination have to build up from
  // zero during the flight.
  for (const Single zero : {state.spinPhase, state.headingPhi, state.phiOffset, state.psiOffset,
                            state.discInclination}) {
    EXPECT_EQ(zero, Single(0));
  }
}

TEST(FlightStateTest, FourViewStartsFortyMetresFurtherOn) {
  const FlightState perspective = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  const FlightState fourView = makeLaunchState(FlightParameters{}, PlotMode::FourView);
  // The shift affects x alone: 40 here against 0 in perspective, with the same y, z and heading.
  EXPECT_EQ(fourView.x, Single(40));
  EXPECT_EQ(fourView.y, perspective.y);
  EXPECT_EQ(fourView.z, perspective.z);
  EXPECT_EQ(fourView.headingPsi, perspective.headingPsi);
}

TEST(FlightStateTest, AnglesConvertWithPiAsThreePointOneFour) {
  struct Case {
    float aim, tilt, viewAngle;
    double aimAngle, tiltAngle, viewAngleRad;
  };
  const std::vector<Case> cases = {
      {45, 45, 90, 0.785, 0.785, 1.57},  // a right angle is 1.57, not 1.5707963
      {0, 10, 0, 0, 0.174444452, 0},
      {15, 0, 30, 0.261666685, 0, 0.523333371},
  };
  for (const Case& c : cases) {
    FlightParameters parameters;
    parameters.aim = c.aim;
    parameters.tilt = c.tilt;
    parameters.viewAngle = c.viewAngle;
    const FlightState state = makeLaunchState(parameters, PlotMode::Perspective);
    EXPECT_EQ(state.aimAngle, s(c.aimAngle)) << c.aim;
    EXPECT_EQ(state.tiltAngle, s(c.tiltAngle)) << c.tilt;
    EXPECT_EQ(state.viewAngleRad, s(c.viewAngleRad)) << c.viewAngle;
    // The heading is a product with the tilt and the sine of the aim as factors, so either one
    // being 0 must make it exactly 0. The second and third cases cover one factor each.
    if (c.aim == 0 || c.tilt == 0) {
      EXPECT_EQ(state.headingPsi, Single(0));
    }
  }
  // Multiplying by 180 and dividing by 180 must give kPi back without a rounding error.
  EXPECT_EQ(toRadians(Single(180)), kPi);
  // kPi is the single nearest to 3.14, so it is compared with 3.14F widened to double; the double
  // 3.14 is a different number.
  EXPECT_EQ(kPi.toDouble(), static_cast<double>(3.14F));
}

TEST(FlightStateTest, EveryAcceptedValueBuildsAState) {
  // The range ends, including a velocity of 0, which the step cannot advance.
  for (const float velocity : {0.0F, 50.0F}) {
    for (const float angle : {0.0F, 45.0F}) {
      // The braces fill the members in order, so the fourth value, 50, is the lay down: 50 * 3.14
      // / 180 = 0.8722222. The state only has to be built here, not flown.
      FlightParameters parameters{velocity, angle, angle, 50, 90};
      const FlightState state = makeLaunchState(parameters, PlotMode::FourView);
      EXPECT_EQ(state.speed, Single(velocity));
      EXPECT_EQ(state.layDownAngle, s(0.872222245));
    }
  }
}

}  // namespace
}  // namespace boomerang
