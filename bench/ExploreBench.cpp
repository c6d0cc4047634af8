// The explorer's sweep: throws and flight steps per second on one thread and
// on several, and how well it scales from one core to all of them; and on one
// core, the throws per second of each flight kernel side by side: the scalar
// step, the lanes kernel for each instruction set, and the same statements in
// plain float as the limit; and for each instruction set, the lanes kernel
// against its yardstick, the same statements in plain float vectors
// (Yardstick.h). The grid
// is a sample of the integer-degree grid, every fifth value of each range
// (11 x 10 x 10 x 11 throws); the whole grid, with its time and peak memory,
// is timed by bench-explore-grid.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef BOOMERANG_HAVE_LANES
#include "lanes/LaneTargetChoice.h"
#include "lanes/Lanes.h"
#include "bench/Yardstick.h"
#endif

#include "bench/FloatFlight.h"
#include "common/ThrowBatch.h"
#include "tools/explore/Grid.h"
#include "tools/explore/Sweep.h"

namespace boomerang {
namespace {

Grid sampleGrid() {
  Grid grid;
  const int highest[4] = {50, 45, 45, 50};
  for (std::size_t i = 0; i < 4; ++i) {
    grid.axes[i].clear();
    for (int v = 0; v <= highest[i]; v += 5) grid.axes[i].push_back(v);
  }
  return grid;
}

struct SweepCount {
  std::uint64_t throws = 0;
  std::uint64_t steps = 0;
};

SweepCount sweep(const Grid& grid, int jobs) {
  SweepSettings settings;
  settings.jobs = jobs;
  SweepCount count;
  sweepGrid(
      grid, settings,
      [&](const SweepChunk& chunk) {
        for (const ThrowSummary& s : chunk.summaries) count.steps += static_cast<std::uint64_t>(s.steps);
        count.throws += chunk.summaries.size();
        return true;
      },
      [](std::uint64_t) {});
  return count;
}

int allCores() { return static_cast<int>(std::max(1U, std::thread::hardware_concurrency())); }

void report(benchmark::State& state, const SweepCount& perSweep) {
  const auto sweeps = static_cast<double>(state.iterations());
  state.counters["throws/s"] = benchmark::Counter(static_cast<double>(perSweep.throws) * sweeps,
                                                  benchmark::Counter::kIsRate);
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(perSweep.steps) * sweeps,
                                                 benchmark::Counter::kIsRate);
}

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The plain-float flight of a throw, summarized as the strict ones are.
ThrowSummary floatSummary(const FlightParameters& parameters) {
  const FlightState launch = makeLaunchState(parameters, PlotMode::Perspective);
  ThrowSummarizer summarizer(launch);
  bench::FloatState s = bench::floatLaunch(parameters);
  FlightState state = launch;
  for (int step = 0; s.z > 0.0F && step < kStepLimit; ++step) {
    bench::floatStep(s);
    forEachField([](auto, Single& field, float value) { field = std::isfinite(value) ? Single(value) : Single(0); },
                 state, s);
    summarizer.add(state);
  }
  return summarizer.finish(std::nullopt);
}

// Each kernel in turn over the sample grid on this thread, every iteration
// flying the grid once with each, so that all see the same load; counters
// are throws per second of CPU time and each kernel's speed over the
// scalar step's.
void BM_Kernels(benchmark::State& state) {
  const Grid grid = sampleGrid();
  std::vector<FlightParameters> throws;
  for (std::uint64_t i = 0; i < grid.size(); ++i) throws.push_back(grid.at(i));
  struct Kernel {
    std::string name;
    std::function<std::uint64_t()> fly;  // returns the steps flown
    double seconds = 0;
    std::uint64_t steps = 0;
  };
  const auto stepsOf = [](const std::vector<ThrowSummary>& summaries) {
    std::uint64_t steps = 0;
    for (const ThrowSummary& s : summaries) steps += static_cast<std::uint64_t>(s.steps);
    return steps;
  };
  std::vector<Kernel> kernels;
  kernels.push_back(
      {"scalar", [&] { return stepsOf(summarizeThrows(throws, PlotMode::Perspective, FlightKernel::Scalar)); }});
  kernels.push_back({"float", [&] {
                       std::uint64_t steps = 0;
                       for (const FlightParameters& p : throws) {
                         steps += static_cast<std::uint64_t>(floatSummary(p).steps);
                       }
                       return steps;
                     }});
#ifdef BOOMERANG_HAVE_LANES
  for (const std::int64_t target : lanes::laneTargets()) {
    kernels.push_back({"lanes_" + lanes::laneTargetName(target), [&, target] {
                         lanes::useLaneTarget(target);
                         const std::uint64_t steps =
                             stepsOf(summarizeThrows(throws, PlotMode::Perspective, FlightKernel::Lanes));
                         lanes::useLaneTarget(0);
                         return steps;
                       }});
  }
#endif
  for (auto _ : state) {
    for (Kernel& kernel : kernels) {
      const double start = threadCpuSeconds();
      kernel.steps += kernel.fly();
      kernel.seconds += threadCpuSeconds() - start;
    }
  }
  const double flights = static_cast<double>(state.iterations()) * static_cast<double>(throws.size());
  const double scalarRate = flights / kernels.front().seconds;
  for (const Kernel& kernel : kernels) {
    const double rate = flights / kernel.seconds;
    state.counters[kernel.name + "_throws/s"] = rate;
    if (kernel.name != "scalar") state.counters[kernel.name + "_x"] = rate / scalarRate;
  }
  state.counters["steps/throw"] = static_cast<double>(kernels.front().steps) / flights;
}
BENCHMARK(BM_Kernels)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef BOOMERANG_HAVE_LANES
// The lanes kernel against its yardstick on one instruction set, with the
// summaries or with every state handed to a sink that keeps none: each
// iteration flies the sample grid once with each, on this thread, so that
// both see the same load. Counters: each one's throws per second of CPU
// time, vsYardstick the lanes' over the yardstick's, and the nanoseconds of
// CPU time per lane-step of each (both fly the same lane-steps), and the
// share of the lanes' steps redone by the scalar step (tipped% those whose
// plane of travel tips).
class DiscardingSink : public lanes::FlightSink {
 public:
  void state(std::size_t, const FlightState& s) override { benchmark::DoNotOptimize(&s); }
  void end(std::size_t, const std::optional<Fault>&, const FlightState&) override {}
};

struct YardstickSetup {
  std::vector<lanes::LaneThrow> throws;
  std::vector<bench::YardstickThrow> yardstick;
  std::uint64_t laneSteps = 0;
};

const YardstickSetup& yardstickSetup() {
  static const YardstickSetup setup = [] {
    YardstickSetup s;
    const Grid grid = sampleGrid();
    for (std::uint64_t i = 0; i < grid.size(); ++i) s.throws.push_back({grid.at(i), PlotMode::Perspective});
    const std::vector<ThrowSummary> exact = lanes::summarizeThrows(s.throws, kStepLimit);
    for (std::size_t i = 0; i < s.throws.size(); ++i) {
      s.yardstick.push_back({makeLaunchState(s.throws[i].parameters, PlotMode::Perspective), exact[i].steps});
      s.laneSteps += static_cast<std::uint64_t>(exact[i].steps);
    }
    return s;
  }();
  return setup;
}

void lanesAgainstYardstick(benchmark::State& state, std::int64_t target, bool summaries) {
  const YardstickSetup& setup = yardstickSetup();
  std::vector<ThrowSummary> out(setup.throws.size());
  double lanesSeconds = 0, yardstickSeconds = 0;
  lanes::LaneCounts counts;
  for (auto _ : state) {
    lanes::useLaneTarget(target);
    double start = threadCpuSeconds();
    if (summaries) {
      benchmark::DoNotOptimize(lanes::summarizeThrows(setup.throws, kStepLimit, &counts).data());
    } else {
      DiscardingSink sink;
      counts += lanes::flyThrows(setup.throws, kStepLimit, sink);
    }
    lanesSeconds += threadCpuSeconds() - start;
    lanes::useLaneTarget(0);
    start = threadCpuSeconds();
    benchmark::DoNotOptimize(bench::flyYardstick(target, setup.yardstick, summaries ? out.data() : nullptr));
    yardstickSeconds += threadCpuSeconds() - start;
  }
  const double flights = static_cast<double>(state.iterations()) * static_cast<double>(setup.throws.size());
  const double laneSteps = static_cast<double>(state.iterations()) * static_cast<double>(setup.laneSteps);
  state.counters["throws/s"] = flights / lanesSeconds;
  state.counters["yardstick_throws/s"] = flights / yardstickSeconds;
  state.counters["vsYardstick"] = yardstickSeconds / lanesSeconds;
  state.counters["ns/lane-step"] = lanesSeconds / laneSteps * 1e9;
  state.counters["yardstick_ns/lane-step"] = yardstickSeconds / laneSteps * 1e9;
  const auto share = [&](std::uint64_t steps) {
    return 100.0 * static_cast<double>(steps) / static_cast<double>(counts.laneSteps);
  };
  state.counters["redone%"] = share(counts.scalarSteps);
  state.counters["tipped%"] = share(counts.tippedSteps);
}

// The yardstick alone.
void yardstickAlone(benchmark::State& state, std::int64_t target, bool summaries) {
  const YardstickSetup& setup = yardstickSetup();
  std::vector<ThrowSummary> out(setup.throws.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::flyYardstick(target, setup.yardstick, summaries ? out.data() : nullptr));
  }
  const double flights = static_cast<double>(state.iterations()) * static_cast<double>(setup.throws.size());
  state.counters["throws/s"] = benchmark::Counter(flights, benchmark::Counter::kIsRate);
}

// Lanes_<target>_VsYardstick/summaries and /states, and
// Yardstick_<target>/summaries and /states, for every instruction set.
const bool kYardstickRegistered = [] {
  for (const std::int64_t target : lanes::laneTargets()) {
    const std::string name = lanes::laneTargetName(target);
    for (const bool summaries : {true, false}) {
      const std::string kind = summaries ? "/summaries" : "/states";
      benchmark::RegisterBenchmark(("BM_Lanes_" + name + "_VsYardstick" + kind).c_str(), lanesAgainstYardstick,
                                   target, summaries)
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("BM_Yardstick_" + name + kind).c_str(), yardstickAlone, target, summaries)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();
#endif

// Arg: the number of jobs; 0 for every core. More jobs than cores fly on one
// thread per core and should cost what every core costs.
void BM_Sweep(benchmark::State& state) {
  const Grid grid = sampleGrid();
  const int jobs = state.range(0) == 0 ? allCores() : static_cast<int>(state.range(0));
  SweepCount count;
  for (auto _ : state) count = sweep(grid, jobs);
  report(state, count);
  state.counters["jobs"] = jobs;
}
BENCHMARK(BM_Sweep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same throws flown by every core with nothing shared: each thread flies
// its own share of the grid through the sweep's kernel and hands nothing
// over. What this costs beyond one core is the price of the cores running
// together (shared caches, clock speed), which no hand-over can avoid.
void flyApart(const Grid& grid, int threads) {
  const std::uint64_t total = grid.size();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&grid, t, threads, total] {
      SweepSettings settings;
      SweepChunk chunk;
      const auto share = [&](int k) { return total * static_cast<std::uint64_t>(k) / static_cast<std::uint64_t>(threads); };
      flyChunkOneByOne(grid, share(t), share(t + 1), settings, chunk);
      benchmark::DoNotOptimize(chunk.summaries.data());
    });
  }
  for (std::thread& worker : workers) worker.join();
}

// One sweep on one core and one on every core, and the ratio of their
// speeds; on an idle machine it should reach 0.7 times the core count. On a
// shared machine the wall-clock ratio is capped by the cores the others
// leave, so the CPU time tells the rest: "busy" is the cores the sweep got on
// average, "efficiency" the work of one core over the CPU time of all (1 when
// spreading the work costs nothing). "apart" is the same over the CPU time
// of every core flying its share with nothing shared, and "handover" the CPU
// time of the sweep over that: what the sweep's hand-over itself costs
// (1 when nothing).
void BM_Scaling(benchmark::State& state) {
  const Grid grid = sampleGrid();
  const int cores = allCores();
  double one = 0, all = 0, oneCpu = 0, allCpu = 0, apartCpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    sweep(grid, 1);
    const auto middle = std::chrono::steady_clock::now();
    const double cpuMiddle = processCpuSeconds();
    sweep(grid, cores);
    const auto end = std::chrono::steady_clock::now();
    one += std::chrono::duration<double>(middle - start).count();
    all += std::chrono::duration<double>(end - middle).count();
    oneCpu += cpuMiddle - cpuStart;
    const double cpuEnd = processCpuSeconds();
    allCpu += cpuEnd - cpuMiddle;
    flyApart(grid, cores);
    apartCpu += processCpuSeconds() - cpuEnd;
  }
  state.counters["cores"] = cores;
  state.counters["scaling"] = one / all;
  state.counters["scaling/cores"] = one / all / cores;
  state.counters["busy"] = allCpu / all;
  state.counters["efficiency"] = oneCpu / allCpu;
  state.counters["apart"] = oneCpu / apartCpu;
  state.counters["handover"] = allCpu / apartCpu;
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}
BENCHMARK(BM_Scaling)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace boomerang
