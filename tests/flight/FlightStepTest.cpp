// The flight step: reference flights with their figures, the orientation
// flips, the invariants of the state, and the flights that leave the domain.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "flight/FlightStep.h"
#include "support/Throws.h"

namespace boomerang {
namespace {

Single s(double value) { return Single::fromDouble(value); }

using testing::throwOf;

// A flight as the flight run flies it: step while the height is above 0.
struct Flight {
  std::vector<FlightState> states;  // states[0] is the launch state
  std::vector<int> flips;           // steps that flipped the orientation
  std::optional<Fault> fault;       // the step that faulted is not in states
  FlightState failed;               // the state as the faulting step left it
  int steps() const { return static_cast<int>(states.size()) - 1; }
  const FlightState& last() const { return states.back(); }
};

Flight fly(const FlightParameters& parameters, PlotMode plotMode = PlotMode::Perspective) {
  Flight flight;
  flight.states.push_back(makeLaunchState(parameters, plotMode));
  while (flight.last().z > Single(0) && flight.steps() < 10000) {
    FlightState state = flight.last();
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      flight.fault = fault;
      flight.failed = state;
      break;
    }
    if (!(state.orientation == flight.last().orientation)) flight.flips.push_back(flight.steps() + 1);
    flight.states.push_back(state);
  }
  return flight;
}

struct Highest {
  double z;
  int step;
};

Highest highest(const Flight& flight) {
  Highest best{flight.states[0].z.toDouble(), 0};
  for (int i = 1; i <= flight.steps(); ++i) {
    if (flight.states[i].z.toDouble() > best.z) best = {flight.states[i].z.toDouble(), i};
  }
  return best;
}

TEST(FlightStepTest, GravityIsOneUnitAboveTheNearestSingleToNineEightyOne) {
  EXPECT_EQ(kGravity.toDouble(), 9.810001373291015625);
  EXPECT_EQ(s(9.81).toDouble(), 9.81000041961669921875);
  EXPECT_EQ(kTimeStep, s(0.1));
  EXPECT_EQ(kTurnPerMetre, s(0.06));
  EXPECT_EQ(kSpeedRetention, s(0.975));
}

TEST(FlightStepTest, ArcsineValuesAndItsDomain) {
  EXPECT_EQ(arcsine(Single(0)), Single(0));
  EXPECT_EQ(arcsine(Single(0.5F)), s(0.5235988));
  for (const double x : {0.1, 0.5, 0.9, 0.999}) EXPECT_EQ(arcsine(-s(x)), -arcsine(s(x))) << x;
  EXPECT_NEAR(arcsine(s(0.999)).toDouble(), std::asin(0.999), 2e-5);
  for (const double x : {1.0, -1.0}) {
    try {
      arcsine(s(x));
      ADD_FAILURE() << "no fault at " << x;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind, FaultKind::DivisionByZero);
    }
  }
  try {
    arcsine(s(1.5));
    ADD_FAILURE() << "no fault at 1.5";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.kind, FaultKind::IllegalFunctionCall);
  }
}

TEST(FlightStepTest, FirstStepOfTheDefaultThrow) {
  FlightState state = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  stepFlight(state);
  EXPECT_NEAR(state.x.toDouble(), 3.0911, 5e-5);
  EXPECT_EQ(state.y, Single(2));  // spin and heading are still 0
  EXPECT_NEAR(state.z.toDouble(), 2.7788, 5e-5);
  EXPECT_NEAR(state.speed.toDouble(), 30.966, 5e-4);
  EXPECT_NEAR(state.spinPhase.toDouble(), 0.19057, 5e-6);
}

TEST(FlightStepTest, LevelThrowSinksByTheGravityDropAlone) {
  FlightState state = makeLaunchState(throwOf(32, 0, 0, 7), PlotMode::Perspective);
  stepFlight(state);
  EXPECT_EQ(state.z, s(1.95095));
  EXPECT_NEAR(state.speed.toDouble(), 31.2147, 5e-5);
}

// Figures to the decimals that do not depend on the last bits of the elementary functions.
struct ReferenceFlight {
  std::string name;
  FlightParameters parameters;
  int steps;
  std::vector<int> flips;
  double maxHeight;
  int maxHeightStep;
  double landingX, landingY;
  double tolerance;  // of the landing point
};

TEST(FlightStepTest, ReferenceFlights) {
  const std::vector<ReferenceFlight> flights = {
      {"default", FlightParameters{}, 74, {}, 7.7676, 12, 6.0636, 2.4941, 5e-4},
      {"aim 0 tilt 0", throwOf(32, 0, 0, 7), 10, {}, 2, 0, 18.04, 19.77, 5e-3},
      {"lay down 50", throwOf(32, 15, 10, 50), 62, {17}, 28.82, 29, 24.14, -2.02, 5e-3},
      {"steep", throwOf(32, 45, 45, 50), 70, {1, 17, 64}, 34.91, 30, -1.16, 18.83, 5e-3},
      {"long", throwOf(35, 15, 10, 10), 241, {}, 10.29, 16, -15.09, 22.47, 5e-3},
  };
  for (const ReferenceFlight& expected : flights) {
    SCOPED_TRACE(expected.name);
    const Flight flight = fly(expected.parameters);
    ASSERT_FALSE(flight.fault.has_value());
    EXPECT_EQ(flight.steps(), expected.steps);
    EXPECT_EQ(flight.flips, expected.flips);
    const Highest top = highest(flight);
    EXPECT_NEAR(top.z, expected.maxHeight, 5e-3);
    EXPECT_EQ(top.step, expected.maxHeightStep);
    EXPECT_NEAR(flight.last().x.toDouble(), expected.landingX, expected.tolerance);
    EXPECT_NEAR(flight.last().y.toDouble(), expected.landingY, expected.tolerance);
    EXPECT_FALSE(flight.states[flight.steps() - 1].z <= Single(0));  // it stops at the first landing
  }
}

TEST(FlightStepTest, DefaultFlightComesBackCloseToTheThrower) {
  const Flight flight = fly(FlightParameters{});
  double minX = 0, maxX = 0, minY = 2, maxY = 2;
  for (const FlightState& state : flight.states) {
    minX = std::fmin(minX, state.x.toDouble());
    maxX = std::fmax(maxX, state.x.toDouble());
    minY = std::fmin(minY, state.y.toDouble());
    maxY = std::fmax(maxY, state.y.toDouble());
  }
  EXPECT_NEAR(minX, -15.19, 5e-3);
  EXPECT_NEAR(maxX, 17.71, 5e-3);
  EXPECT_NEAR(minY, 1.02, 5e-3);
  EXPECT_NEAR(maxY, 34.21, 5e-3);
  EXPECT_NEAR(flight.last().z.toDouble(), -0.1179, 5e-4);
}

TEST(FlightStepTest, FourViewFlightIsThePerspectiveFlightMovedAlongX) {
  const Flight perspective = fly(FlightParameters{});
  const Flight fourView = fly(FlightParameters{}, PlotMode::FourView);
  ASSERT_EQ(fourView.steps(), perspective.steps());
  EXPECT_NEAR(fourView.states[1].x.toDouble(), 43.0911, 5e-5);
  for (int i = 0; i <= perspective.steps(); ++i) {
    EXPECT_EQ(fourView.states[i].y, perspective.states[i].y) << i;
    EXPECT_EQ(fourView.states[i].z, perspective.states[i].z) << i;
    EXPECT_NEAR(fourView.states[i].x.toDouble(), perspective.states[i].x.toDouble() + 40, 1e-4) << i;
  }
}

TEST(FlightStepTest, FlipsTurnTheOffsetsByTwiceTheFlipShift) {
  const Flight flight = fly(throwOf(32, 45, 45, 50));
  struct After {
    int step;
    double orientation, phiOffset, psiOffset;
  };
  // The first flip comes while the inclination is still 0: its shift is 0
  // to the last bit. The later offsets are sensitive to the last bits of
  // sine and arctangent near the vertical and catch a sloppy reduction.
  for (const After& after : {After{1, -1, -3.14, 0}, After{17, 1, -1.1271, -1.1271},
                             After{64, -1, -6.0379, -2.8979}}) {
    const FlightState& state = flight.states[after.step];
    EXPECT_EQ(state.orientation.toDouble(), after.orientation) << after.step;
    EXPECT_NEAR(state.phiOffset.toDouble(), after.phiOffset, 5e-5) << after.step;
    EXPECT_NEAR(state.psiOffset.toDouble(), after.psiOffset, 5e-5) << after.step;
  }
  const Flight layDown = fly(throwOf(32, 15, 10, 50));
  for (int i = 17; i <= layDown.steps(); ++i) EXPECT_EQ(layDown.states[i].orientation, Single(-1)) << i;
}

// Over a spread of accepted throws: the orientation is +1 or -1, psiOffset -
// phiOffset is 0 or kPi with it, the fields the state's table does not call
// flown keep their launch values and the spin only grows.
TEST(FlightStepTest, StateInvariantsHoldThroughFlips) {
  for (const FlightParameters& parameters :
       {FlightParameters{}, throwOf(32, 15, 10, 50), throwOf(32, 45, 45, 50), throwOf(35, 15, 10, 10),
        throwOf(50, 45, 0, 50), throwOf(20, 30, 40, 25)}) {
    const Flight flight = fly(parameters);
    const FlightState& launch = flight.states[0];
    for (int i = 1; i <= flight.steps(); ++i) {
      const FlightState& state = flight.states[i];
      ASSERT_TRUE(state.orientation == Single(1) || state.orientation == Single(-1));
      const double gap = state.psiOffset.toDouble() - state.phiOffset.toDouble();
      EXPECT_NEAR(gap, state.orientation == Single(1) ? 0.0 : kPi.toDouble(), 1e-5) << i;
      for (const StateField<Single>& field : kStateFields) {
        if (field.use != FieldUse::Flown) {
          EXPECT_EQ(state.*field.member, launch.*field.member) << field.name << i;
        }
      }
      EXPECT_GE(state.spinPhase, flight.states[i - 1].spinPhase);
    }
  }
}

// The step reads no view field: another view angle flies the same throw.
TEST(FlightStepTest, ViewFieldsLeaveTheFlightAlone) {
  FlightParameters low = throwOf(32, 45, 45, 50);
  FlightParameters high = low;
  low.viewAngle = 0;
  high.viewAngle = 90;
  const Flight a = fly(low);
  const Flight b = fly(high);
  ASSERT_EQ(a.steps(), b.steps());
  for (int i = 0; i <= a.steps(); ++i) {
    for (const StateField<Single>& field : kStateFields) {
      if (field.use == FieldUse::View) continue;
      EXPECT_EQ(a.states[i].*field.member, b.states[i].*field.member) << field.name << " in state " << i;
    }
  }
}

TEST(FlightStepTest, OffsetsMoveOnlyTheHorizontalPosition) {
  FlightState plain = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  FlightState shifted = plain;
  shifted.phiOffset = s(1.25);
  shifted.psiOffset = s(-0.5);
  shifted.x = 100;
  for (int i = 0; i < 40; ++i) {
    stepFlight(plain);
    stepFlight(shifted);
    EXPECT_EQ(shifted.z, plain.z) << i;
    EXPECT_EQ(shifted.speed, plain.speed) << i;
    EXPECT_EQ(shifted.aimAngle, plain.aimAngle) << i;
    EXPECT_EQ(shifted.tiltAngle, plain.tiltAngle) << i;
    EXPECT_EQ(shifted.spinPhase, plain.spinPhase) << i;
    EXPECT_EQ(shifted.discInclination, plain.discInclination) << i;
  }
  EXPECT_FALSE(shifted.y == plain.y);
}

bool isFinite(const FlightState& state) {
  bool finite = true;
  forEachField([&finite](auto, Single value) { finite = finite && std::isfinite(value.toDouble()); }, state);
  return finite;
}

TEST(FlightStepTest, VelocityZeroStopsAtTheClimbAngle) {
  const Flight flight = fly(throwOf(0, 15, 10, 7));
  ASSERT_TRUE(flight.fault.has_value());
  EXPECT_EQ(flight.fault->kind, FaultKind::DivisionByZero);
  EXPECT_EQ(flight.fault->site, FaultSite::Divide);
  EXPECT_EQ(flight.steps(), 0);
  // The climb angle's division of 0 by 0 fails first: the height, set
  // later in the step, is untouched.
  EXPECT_EQ(flight.failed.z, Single(2));
  EXPECT_EQ(flight.failed.x, Single(0));
  EXPECT_TRUE(isFinite(flight.failed));
}

TEST(FlightStepTest, SlowFlatThrowStopsInsideItsFirstFlip) {
  for (const float layDown : {0.0F, 7.0F, 50.0F}) {
    const Flight flight = fly(throwOf(0.3F, 0, 45, layDown));
    ASSERT_TRUE(flight.fault.has_value()) << layDown;
    EXPECT_EQ(flight.fault->kind, FaultKind::DivisionByZero);
    EXPECT_EQ(flight.fault->site, FaultSite::Divide);
    EXPECT_EQ(flight.steps(), 0);
    // The flip has set the aim back to exactly 0 and divides by its sine
    // before it changes the orientation or the offsets.
    EXPECT_EQ(flight.failed.aimAngle, Single(0));
    EXPECT_EQ(flight.failed.z, s(1.95095));
    EXPECT_EQ(flight.failed.orientation, Single(1));
    EXPECT_EQ(flight.failed.phiOffset, Single(0));
    EXPECT_TRUE(isFinite(flight.failed));
  }
}

// Random accepted throws either land within a few hundred steps or, rarely,
// stop with a zero divisor; no flight takes a negative root or overflows.
TEST(FlightStepTest, AcceptedThrowsLandOrMeetOnlyAZeroDivisor) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> velocity(1, 50), angle(0, 45), layDown(0, 50);
  for (int i = 0; i < 300; ++i) {
    const FlightParameters parameters = throwOf(velocity(random), angle(random), angle(random), layDown(random));
    const Flight flight = fly(parameters);
    const std::string name = std::to_string(parameters.velocity.toDouble()) + "/" +
                             std::to_string(parameters.aim.toDouble()) + "/" +
                             std::to_string(parameters.tilt.toDouble()) + "/" +
                             std::to_string(parameters.layDown.toDouble());
    if (flight.fault) {
      EXPECT_EQ(flight.fault->kind, FaultKind::DivisionByZero) << name;
      EXPECT_TRUE(isFinite(flight.failed)) << name;
    } else {
      EXPECT_LE(flight.steps(), 1000) << name;
      EXPECT_TRUE(flight.last().z <= Single(0)) << name;
    }
  }
}

}  // namespace
}  // namespace boomerang
