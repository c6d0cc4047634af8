// The cost of the flight model: one step, the default throw and the long
// 241-step throw, each beside the same statements in the host's plain float
// with its library functions and no range or fault checks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"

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

// As the strict step, each angle's sine and cosine is evaluated once.
void floatStep(FloatState& s) {
  const float timeStep = 0.1F, gravity = 9.810001373291015625F, pi = 3.14F;
  const float sinS = std::sin(s.spinPhase), cosS = std::cos(s.spinPhase);
  const float sinA = std::sin(s.aimAngle), cosA = std::cos(s.aimAngle);
  const float sinT = std::sin(s.tiltAngle), cosT = std::cos(s.tiltAngle);
  const float sinPhi = std::sin(s.headingPhi), cosPhi = std::cos(s.headingPhi);
  const float sinPsi = std::sin(s.headingPsi), cosPsi = std::cos(s.headingPsi);
  const float sinL = std::sin(s.layDownAngle), cosL = std::cos(s.layDownAngle);
  const float stepLength = s.speed * timeStep;
  const float aimAxisStep = cosS * stepLength;
  const float tiltAxisStep = sinS * stepLength;
  s.x = (s.x - ((cosT * sinPsi) * tiltAxisStep)) + ((cosA * cosPhi) * aimAxisStep);
  s.y = (s.y - ((cosA * sinPhi) * aimAxisStep)) + ((cosT * cosPsi) * tiltAxisStep);
  float climb = (sinT * tiltAxisStep) + (sinA * aimAxisStep);
  const float turn = 0.06F * stepLength;
  const float spinIncrement = cosL * turn;
  const float layDownIncrement = sinL * turn;
  const float climbAngle = floatArcsine(climb / stepLength);
  const float sinClimb = std::sin(climbAngle), cosClimb = std::cos(climbAngle);
  const float cosInclination = std::cos(s.discInclination);
  const float gravityTurn =
      (climbAngle - std::atan((sinClimb / cosClimb) - ((gravity / (cosClimb * s.speed)) * timeStep))) *
      cosInclination;
  climb = climb - (((timeStep * timeStep) * gravity) * 0.5F);
  s.z = s.z + climb;
  s.speed = std::sqrt((s.speed * s.speed) - ((gravity * 2.0F) * climb)) * 0.975F;
  const float aimChange = (((-s.orientation) * sinS) * layDownIncrement) - (cosS * gravityTurn);
  const float tiltChange = ((cosS * s.orientation) * layDownIncrement) - (sinS * gravityTurn);
  const float aimAuxAngle = floatArcsine(sinA / cosT);
  const float tiltAuxAngle = floatArcsine(sinT / cosA);
  s.aimAngle = (std::cos(tiltAuxAngle) * aimChange) + s.aimAngle;
  s.tiltAngle = (std::cos(aimAuxAngle) * tiltChange) + s.tiltAngle;
  float sinAim = std::sin(s.aimAngle);
  float sinTilt = std::sin(s.tiltAngle);
  float slopeAngle = std::atan(sinTilt / sinAim);
  float sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
  if (sinSqInclination > 1.0F) {
    s.aimAngle = floatArcsine(std::sin(aimAuxAngle) * std::cos(s.tiltAngle));
    s.tiltAngle = floatArcsine(std::sin(tiltAuxAngle) * std::cos(s.aimAngle));
    const float flipShift = slopeAngle - std::atan((std::sin(slopeAngle) / std::cos(slopeAngle)) * cosInclination);
    sinAim = std::sin(s.aimAngle);
    sinTilt = std::sin(s.tiltAngle);
    slopeAngle = std::atan(sinTilt / sinAim);
    sinSqInclination = (sinAim * sinAim) + (sinTilt * sinTilt);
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
  s.headingPsi =
      slopeAngle - std::atan((std::sin(slopeAngle) / std::cos(slopeAngle)) * std::cos(s.discInclination));
  const float tanAim = sinAim / std::cos(s.aimAngle);
  const float tanTilt = sinTilt / std::cos(s.tiltAngle);
  s.headingPhi = floatArcsine(tanAim * tanTilt) - s.headingPsi;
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

// The strict step's cost over the plain-float one's, timed in turns over the
// default throw so that both see the same load on the machine.
void stepRatio(benchmark::State& bench) {
  using Clock = std::chrono::steady_clock;
  const FlightState launch = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  const FloatState floatStart = floatLaunch(FlightParameters{});
  Clock::duration strict{};
  Clock::duration plain{};
  double strictSteps = 0;
  double plainSteps = 0;
  for (auto _ : bench) {
    const Clock::time_point start = Clock::now();
    FlightState state = launch;
    while (state.z > Single(0)) {
      stepFlight(state);
      ++strictSteps;
    }
    benchmark::DoNotOptimize(state);
    const Clock::time_point middle = Clock::now();
    FloatState floatState = floatStart;
    while (floatState.z > 0.0F) {
      floatStep(floatState);
      ++plainSteps;
    }
    benchmark::DoNotOptimize(floatState);
    const Clock::time_point end = Clock::now();
    strict += middle - start;
    plain += end - middle;
  }
  const auto perStep = [](Clock::duration time, double steps) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(time).count()) / steps;
  };
  bench.counters["strict_ns"] = perStep(strict, strictSteps);
  bench.counters["float_ns"] = perStep(plain, plainSteps);
  bench.counters["ratio"] = perStep(strict, strictSteps) / perStep(plain, plainSteps);
}

// The flight with its summary, as the tools fly it: what measuring the path
// (segments, touch-down, closest return) adds to the steps of singleFlight.
void summarizedFlight(benchmark::State& bench, const FlightParameters& parameters) {
  for (auto _ : bench) benchmark::DoNotOptimize(flyThrow(parameters, PlotMode::Perspective));
}

BENCHMARK(singleStep)->Name("stepFlight/single");
BENCHMARK(floatStep)->Name("stepFlight/float");
BENCHMARK(stepRatio)->Name("stepFlight/ratio");
BENCHMARK_CAPTURE(singleFlight, default, FlightParameters{})->Name("defaultFlight/single");
BENCHMARK_CAPTURE(floatFlight, default, FlightParameters{})->Name("defaultFlight/float");
BENCHMARK_CAPTURE(singleFlight, long, throwOf(35, 15, 10, 10))->Name("longFlight/single");
BENCHMARK_CAPTURE(floatFlight, long, throwOf(35, 15, 10, 10))->Name("longFlight/float");
BENCHMARK_CAPTURE(summarizedFlight, default, FlightParameters{})->Name("defaultFlight/summary");
BENCHMARK_CAPTURE(summarizedFlight, long, throwOf(35, 15, 10, 10))->Name("longFlight/summary");

}  // namespace
}  // namespace boomerang
