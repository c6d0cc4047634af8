// The cost of the flight model: one step, the default throw and the long
// 241-step throw, each beside the same statements in the host's plain float
// with its library functions and no range or fault checks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "flight/FlightStep.h"

namespace boomerang {
namespace {

FlightParameters throwOf(float velocity, float aim, float tilt, float layDown) {
  FlightParameters parameters;
  parameters.velocity = velocity;
  parameters.aim = aim;
  parameters.tilt = tilt;
  parameters.layDown = layDown;
  return parameters;
}

// The reference: the flight step statement by statement in plain float.
struct FloatState {
  float speed, aimAngle, tiltAngle, layDownAngle, spinPhase, headingPhi, headingPsi;
  float phiOffset, psiOffset, orientation, discInclination, x, y, z;
};

FloatState floatLaunch(const FlightParameters& p) {
  const float pi = 3.14F;
  FloatState s{};
  s.speed = static_cast<float>(p.velocity.toDouble());
  s.aimAngle = static_cast<float>(p.aim.toDouble()) * pi / 180.0F;
  s.tiltAngle = static_cast<float>(p.tilt.toDouble()) * pi / 180.0F;
  s.layDownAngle = static_cast<float>(p.layDown.toDouble()) * pi / 180.0F;
  s.headingPsi = std::sin(s.aimAngle) * s.tiltAngle;
  s.orientation = 1.0F;
  s.y = 2.0F;
  s.z = 2.0F;
  return s;
}

float floatArcsine(float x) { return std::atan(x / std::sqrt(((-x) * x) + 1.0F)); }

void floatStep(FloatState& s) {
  const float timeStep = 0.1F, gravity = 9.810001373291015625F, pi = 3.14F;
  const float stepLength = s.speed * timeStep;
  const float aimAxisStep = std::cos(s.spinPhase) * stepLength;
  const float tiltAxisStep = std::sin(s.spinPhase) * stepLength;
  s.x = (s.x - ((std::cos(s.tiltAngle) * std::sin(s.headingPsi)) * tiltAxisStep)) +
        ((std::cos(s.aimAngle) * std::cos(s.headingPhi)) * aimAxisStep);
  s.y = (s.y - ((std::cos(s.aimAngle) * std::sin(s.headingPhi)) * aimAxisStep)) +
        ((std::cos(s.tiltAngle) * std::cos(s.headingPsi)) * tiltAxisStep);
  float climb = (std::sin(s.tiltAngle) * tiltAxisStep) + (std::sin(s.aimAngle) * aimAxisStep);
  const float turn = 0.06F * stepLength;
  const float spinIncrement = std::cos(s.layDownAngle) * turn;
  const float layDownIncrement = std::sin(s.layDownAngle) * turn;
  const float climbAngle = floatArcsine(climb / stepLength);
  const float gravityTurn =
      (climbAngle - std::atan(std::tan(climbAngle) - ((gravity / (std::cos(climbAngle) * s.speed)) * timeStep))) *
      std::cos(s.discInclination);
  climb = climb - (((timeStep * timeStep) * gravity) * 0.5F);
  s.z = s.z + climb;
  s.speed = std::sqrt((s.speed * s.speed) - ((gravity * 2.0F) * climb)) * 0.975F;
  const float aimChange =
      (((-s.orientation) * std::sin(s.spinPhase)) * layDownIncrement) - (std::cos(s.spinPhase) * gravityTurn);
  const float tiltChange =
      ((std::cos(s.spinPhase) * s.orientation) * layDownIncrement) - (std::sin(s.spinPhase) * gravityTurn);
  const float aimAuxAngle = floatArcsine(std::sin(s.aimAngle) / std::cos(s.tiltAngle));
  const float tiltAuxAngle = floatArcsine(std::sin(s.tiltAngle) / std::cos(s.aimAngle));
  s.aimAngle = (std::cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (std::cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  float slopeAngle = std::atan(std::sin(s.tiltAngle) / std::sin(s.aimAngle));
  float sinSqInclination =
      (std::sin(s.aimAngle) * std::sin(s.aimAngle)) + (std::sin(s.tiltAngle) * std::sin(s.tiltAngle));
  if (sinSqInclination > 1.0F) {
    s.aimAngle = floatArcsine(std::sin(aimAuxAngle) * std::cos(s.tiltAngle));
    s.tiltAngle = floatArcsine(std::sin(tiltAuxAngle) * std::cos(s.aimAngle));
    const float flipShift = slopeAngle - std::atan(std::tan(slopeAngle) * std::cos(s.discInclination));
    slopeAngle = std::atan(std::sin(s.tiltAngle) / std::sin(s.aimAngle));
    sinSqInclination =
        (std::sin(s.aimAngle) * std::sin(s.aimAngle)) + (std::sin(s.tiltAngle) * std::sin(s.tiltAngle));
    if (s.orientation != 1.0F) {
      s.orientation = 1.0F;
      s.phiOffset = (s.phiOffset - (flipShift * 2.0F)) + pi;
      s.psiOffset = s.psiOffset - (flipShift * 2.0F);
    } else {
      s.orientation = -1.0F;
      s.phiOffset = ((flipShift * 2.0F) + s.phiOffset) - pi;
      s.psiOffset = (flipShift * 2.0F) + s.psiOffset;
    }
  }
  s.discInclination = floatArcsine(std::sqrt(sinSqInclination));
  s.headingPsi = slopeAngle - std::atan(std::tan(slopeAngle) * std::cos(s.discInclination));
  s.headingPhi = floatArcsine(std::tan(s.aimAngle) * std::tan(s.tiltAngle)) - s.headingPsi;
  s.headingPsi = (s.orientation * s.headingPsi) + s.psiOffset;
  s.headingPhi = (-s.phiOffset) + (s.orientation * s.headingPhi);
  s.spinPhase = s.spinPhase + spinIncrement;
}

// One step, averaged over the default throw: back to the launch at the landing.
void singleStep(benchmark::State& bench) {
  const FlightState launch = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  FlightState state = launch;
  for (auto _ : bench) {
    stepFlight(state);
    benchmark::DoNotOptimize(state);
    if (!(state.z > Single(0))) state = launch;
  }
}

void floatStep(benchmark::State& bench) {
  const FloatState launch = floatLaunch(FlightParameters{});
  FloatState state = launch;
  for (auto _ : bench) {
    floatStep(state);
    benchmark::DoNotOptimize(state);
    if (!(state.z > 0.0F)) state = launch;
  }
}

void singleFlight(benchmark::State& bench, FlightParameters parameters) {
  int steps = 0;
  for (auto _ : bench) {
    FlightState state = makeLaunchState(parameters, PlotMode::Perspective);
    steps = 0;
    while (state.z > Single(0)) {
      stepFlight(state);
      ++steps;
    }
    benchmark::DoNotOptimize(state);
  }
  bench.counters["steps"] = steps;
}

void floatFlight(benchmark::State& bench, FlightParameters parameters) {
  int steps = 0;
  for (auto _ : bench) {
    FloatState state = floatLaunch(parameters);
    steps = 0;
    while (state.z > 0.0F && steps < 100000) {
      floatStep(state);
      ++steps;
    }
    benchmark::DoNotOptimize(state);
  }
  bench.counters["steps"] = steps;
}

BENCHMARK(singleStep)->Name("stepFlight/single");
BENCHMARK(floatStep)->Name("stepFlight/float");
BENCHMARK_CAPTURE(singleFlight, default, FlightParameters{})->Name("defaultFlight/single");
BENCHMARK_CAPTURE(floatFlight, default, FlightParameters{})->Name("defaultFlight/float");
BENCHMARK_CAPTURE(singleFlight, long, throwOf(35, 15, 10, 10))->Name("longFlight/single");
BENCHMARK_CAPTURE(floatFlight, long, throwOf(35, 15, 10, 10))->Name("longFlight/float");

}  // namespace
}  // namespace boomerang
