// The cost of the single-precision operations against the host's float.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "console/Single.h"

namespace boomerang {
namespace {

// Arguments of the size the flight uses: angles up to a few radians.
std::vector<double> arguments() {
  std::vector<double> values;
  // 256 values from 0.05 to about 3.19, none of them zero, so the divisions and roots stay finite.
  // The count must match the mask of 255 used by both loops.
  for (int i = 0; i < 256; ++i) values.push_back(0.05 + i * 0.0123);
  return values;
}

// The conversion to Single is done before the timed loop, so only the operation, the indexing and
// the loop itself are measured.
template <typename Operation>
void overSingles(benchmark::State& bench, Operation operation) {
  std::vector<Single> values;
  for (const double value : arguments()) values.push_back(Single::fromDouble(value));
  std::size_t i = 0;
  for (auto _ : bench) {
    // Pairs each value with its neighbour, and index 255 with 0. DoNotOptimize keeps the unused
    // result from being dropped.
    benchmark::DoNotOptimize(operation(values[i], values[(i + 1) & 255]));
    i = (i + 1) & 255;
  }
}

// Has the same values, pairing and loop as overSingles, so the overhead is alike and the two times
// can be set side by side.
template <typename Operation>
void overFloats(benchmark::State& bench, Operation operation) {
  std::vector<float> values;
  for (const double value : arguments()) values.push_back(static_cast<float>(value));
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(operation(values[i], values[(i + 1) & 255]));
    i = (i + 1) & 255;
  }
}

// Each operation is registered twice, with the same name before the slash, so that its two results
// can be matched.
BENCHMARK_CAPTURE(overSingles, add, [](Single a, Single b) { return a + b; })->Name("add/single");
BENCHMARK_CAPTURE(overFloats, add, [](float a, float b) { return a + b; })->Name("add/float");
BENCHMARK_CAPTURE(overSingles, multiply, [](Single a, Single b) { return a * b; })->Name("multiply/single");
BENCHMARK_CAPTURE(overFloats, multiply, [](float a, float b) { return a * b; })->Name("multiply/float");
BENCHMARK_CAPTURE(overSingles, divide, [](Single a, Single b) { return a / b; })->Name("divide/single");
BENCHMARK_CAPTURE(overFloats, divide, [](float a, float b) { return a / b; })->Name("divide/float");
// One-argument operations ignore the second value, which the loop passes all the same.
BENCHMARK_CAPTURE(overSingles, sqrt, [](Single a, Single) { return sqrt(a); })->Name("sqrt/single");
// Given a float, std::sqrt picks its float overload, so nothing is widened to double; the same
// holds for the functions below.
BENCHMARK_CAPTURE(overFloats, sqrt, [](float a, float) { return std::sqrt(a); })->Name("sqrt/float");
BENCHMARK_CAPTURE(overSingles, sin, [](Single a, Single) { return sin(a); })->Name("sin/single");
BENCHMARK_CAPTURE(overFloats, sin, [](float a, float) { return std::sin(a); })->Name("sin/float");
BENCHMARK_CAPTURE(overSingles, cos, [](Single a, Single) { return cos(a); })->Name("cos/single");
BENCHMARK_CAPTURE(overFloats, cos, [](float a, float) { return std::cos(a); })->Name("cos/float");
BENCHMARK_CAPTURE(overSingles, atan, [](Single a, Single) { return atan(a); })->Name("atan/single");
BENCHMARK_CAPTURE(overFloats, atan, [](float a, float) { return std::atan(a); })->Name("atan/float");

}  // namespace
}  // namespace boomerang
