// The cost of the flight model: one step, the default throw and the long
// 241-step throw, each beside the same statements in the host's plain float
// with its library functions and no range or fault checks. The step as
// shipped tries host floats first in the widest form the processor runs;
// each form, and the step in Single alone, are timed beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bench/FloatFlight.h"
#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"
#include "tests/support/Throws.h"

namespace boomerang {
namespace {

using bench::FloatState;
using bench::floatLaunch;

using testing::throwOf;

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

// One step in Single alone, operation by operation, or in one form of host
// floats (the steps it does not keep are done in Single, as stepFlight does).
void stepIn(benchmark::State& bench, bool (*fast)(FlightState&)) {
  const FlightState launch = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  FlightState state = launch;
  for (auto _ : bench) {
    if (fast == nullptr || !fast(state)) stepFlightInSingle(state);
    benchmark::DoNotOptimize(state);
    if (!(state.z > Single(0))) state = launch;
  }
}

const bool kFormsRegistered = [] {
  benchmark::RegisterBenchmark("stepFlight/inSingle", stepIn, nullptr);
  for (const detail::FastStepForm& form : detail::fastStepFormsHere()) {
    benchmark::RegisterBenchmark((std::string("stepFlight/form:") + form.name).c_str(), stepIn, form.step);
  }
  return true;
}();

void floatStep(benchmark::State& bench) {
  const FloatState launch = floatLaunch(FlightParameters{});
  FloatState state = launch;
  for (auto _ : bench) {
    bench::floatStep(state);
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
      bench::floatStep(state);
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
      bench::floatStep(floatState);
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
