// The figures and rows of the tools: a figure through printf's %.9g beside
// the formats' writer, and whole summary and trace rows appended into one
// buffer, as the explorer and the trace tool write them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "formats/NumberText.h"
#include "formats/SummaryFormat.h"
#include "formats/TraceCsv.h"

namespace {

using namespace boomerang;

// Figures as a sweep's summaries hold them: metres and seconds.
std::vector<double> figures() {
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> spread(-50.0, 120.0);
  std::vector<double> values(4096);
  for (double& v : values) v = spread(random);
  return values;
}

void BM_FigurePrintf(benchmark::State& state) {
  const std::vector<double> values = figures();
  char text[32];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.9g", values[i++ % values.size()]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FigurePrintf);

void BM_FigureWriter(benchmark::State& state) {
  const std::vector<double> values = figures();
  char text[kNumberRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(writeFigure(text, values[i++ % values.size()]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FigureWriter);

// The default throw's summary row, appended to a chunk's buffer.
void BM_SummaryRow(benchmark::State& state) {
  const auto format = static_cast<RowFormat>(state.range(0));
  const FlightParameters parameters;
  const ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective);
  std::string rows;
  rows.reserve(1 << 17);
  for (auto _ : state) {
    appendSummaryRow(rows, format, parameters, summary);
    rows += '\n';
    if (rows.size() >= (1 << 16)) rows.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SummaryRow)->Arg(static_cast<int>(RowFormat::Csv))->Arg(static_cast<int>(RowFormat::Json));

// The default throw's states as the trace tool's rows.
void BM_TraceRows(benchmark::State& state) {
  std::vector<FlightState> states;
  flyThrow(FlightParameters{}, PlotMode::Perspective, &states);
  std::string rows;
  rows.reserve(1 << 17);
  for (auto _ : state) {
    rows.clear();
    for (std::size_t step = 0; step < states.size(); ++step) appendTraceCsvRow(rows, static_cast<int>(step), states[step]);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(states.size()));
}
BENCHMARK(BM_TraceRows);

}  // namespace
