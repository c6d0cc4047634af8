// The runs of the explorer, from the options to the rows and the pictures.
#include "tools/explore/Explorer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "host/common/LaunchValue.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"
#include "tools/explore/PictureFile.h"
#include "tools/explore/Ranking.h"
#include "tools/explore/Refine.h"
#include "tools/explore/ShortestDecimal.h"
#include "tools/explore/Sweep.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {

namespace {

constexpr int kFailure = 1;

// With --refine, the starts kept for each row asked for, and a few more.
constexpr std::size_t kRefineStartsPerRow = 4;
constexpr std::size_t kRefineSpareStarts = 16;

int complain(const std::string& message, int status) {
  std::fprintf(stderr, "boomerang-explore: %s\n", message.c_str());
  return status;
}

int stoppedStatus() { return 128 + stopSignal(); }

struct RankedThrow {
  FlightParameters parameters;
  ThrowSummary summary;
  double score = 0;
};

std::string shortText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// The link, as one more field at the end of a row.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// The row of a throw, with its link when --link is given.
void appendThrowRow(std::string& rows, const ExploreOptions& o, const LaunchTexts& texts,
                    const FlightParameters& parameters, const ThrowSummary& summary) {
  std::string row = summaryRow(o.format, texts, summary);
  if (o.linkBase) {
    const std::string link = throwLink(*o.linkBase, parameters);
    if (o.format == RowFormat::Csv) {
      row += ',' + csvField(link);
    } else {
      row.insert(row.size() - 1, ",\"link\":" + jsonString(link));
    }
  }
  rows += row;
  rows += '\n';
}

std::string rowsHeader(const ExploreOptions& o) {
  if (o.format != RowFormat::Csv) return "";
  if (!o.linkBase) return kCsvHeader;
  return kCsvHeader.substr(0, kCsvHeader.size() - 1) + ",link\n";
}

std::string plotLabel(const LaunchTexts& texts, const ThrowSummary& summary) {
  std::string label = "velocity " + texts[0] + " m/s, aim " + texts[1] + ", tilt " + texts[2] + ", lay down " +
                      texts[3] + ": ";
  if (summary.outcome == ThrowSummary::Outcome::Failed) return label + "failed, " + std::string(faultMessage(*summary.fault));
  const double distance = returnDistance(summary);
  if (!std::isfinite(distance)) return label + "does not come back";
  return label + "returns to " + shortText(distance) + " m";
}

// `texts`: the launch values as the legend shows them, in the short form that
// the user typed (32.123457, not 32.1234589).
PlottedThrow plotted(const FlightParameters& parameters, const LaunchTexts& texts) {
  std::vector<FlightState> states;
  const ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective, &states);
  PlottedThrow throwPath{plotLabel(texts, summary), {}};
  for (const FlightState& s : states) throwPath.path.push_back({s.x.toDouble(), s.y.toDouble(), s.z.toDouble()});
  return throwPath;
}

// The launch values as the menu reads them back; the trace tool's reading
// agrees, or the nine-digit form is kept.
LaunchTexts menuTexts(const FlightParameters& parameters) {
  LaunchTexts texts = launchTexts(parameters);
  for (std::size_t i = 0; i < 4; ++i) {
    const Single value = parameters.*kThrowValues[i].member;
    const std::string shortest = shortestMenuDecimal(value);
    if (readDecimal(shortest) == value) texts[i] = shortest;
  }
  return texts;
}

// Refines every start on the threads of the run, each thread searching from
// a block of the starts side by side; the results in the order of their
// starts.
std::vector<RankedThrow> refineAll(const std::vector<RankedThrow>& starts, const Grid& grid, int jobs, Metric metric,
                                   FlightKernel kernel) {
  std::array<double, 4> steps{};
  for (std::size_t i = 0; i < 4; ++i) {
    steps[i] = grid.axes[i].size() > 1 ? std::fabs(grid.axes[i][1].toDouble() - grid.axes[i][0].toDouble()) : 1.0;
  }
  const RefineScore score = [metric](const ThrowSummary& s) { return rankScore(metric, s); };
  std::vector<RankedThrow> refined(starts.size());
  const int count = std::min<int>(sweepThreads(jobs), static_cast<int>(starts.size()));
  std::atomic<int> nextBlock{0};
  const auto work = [&] {
    for (int b; (b = nextBlock++) < count;) {
      const std::size_t first = starts.size() * static_cast<std::size_t>(b) / static_cast<std::size_t>(count);
      const std::size_t end = starts.size() * static_cast<std::size_t>(b + 1) / static_cast<std::size_t>(count);
      std::vector<FlightParameters> parameters;
      std::vector<ThrowSummary> summaries;
      for (std::size_t i = first; i < end; ++i) {
        parameters.push_back(starts[i].parameters);
        summaries.push_back(starts[i].summary);
      }
      const std::vector<RefinedThrow> results = refineThrows(parameters, summaries, steps, kernel, score);
      for (std::size_t i = first; i < end; ++i) {
        const RefinedThrow& result = results[i - first];
        refined[i] = RankedThrow{result.parameters, result.summary,
                                 rankScore(metric, result.summary).value_or(starts[i].score)};
      }
    }
  };
  std::vector<std::thread> threads;
  // When not every thread can start, those that did, or this one alone,
  // search the rest.
  try {
    for (int t = 0; t < count; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    if (threads.empty()) work();
  } catch (const std::bad_alloc&) {
    if (threads.empty()) work();
  }
  for (std::thread& t : threads) t.join();
  return refined;
}

// The refined throws of the best starts, `count` distinct ones when there are
// enough starts: starts that end on the same throw give one row, and the next
// start in the ranking fills the place. Best first; equals in the order of
// their starts.
std::vector<RankedThrow> refineDistinct(const std::vector<RankedThrow>& starts, std::size_t count, const Grid& grid,
                                        int jobs, Metric metric, FlightKernel kernel) {
  std::vector<RankedThrow> distinct;
  std::size_t next = 0;
  while (distinct.size() < count && next < starts.size() && stopSignal() == 0) {
    const std::size_t take = std::min(count - distinct.size(), starts.size() - next);
    const std::vector<RankedThrow> batch(starts.begin() + static_cast<std::ptrdiff_t>(next),
                                         starts.begin() + static_cast<std::ptrdiff_t>(next + take));
    next += take;
    for (const RankedThrow& r : refineAll(batch, grid, jobs, metric, kernel)) {
      const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const RankedThrow& d) {
        return sameLaunch(d.parameters, r.parameters);
      });
      if (!seen) distinct.push_back(r);
    }
  }
  std::stable_sort(distinct.begin(), distinct.end(),
                   [](const RankedThrow& a, const RankedThrow& b) { return a.score < b.score; });
  return distinct;
}

// The message for a --best that found nothing to rank.
std::string nothingRanked(Metric metric) {
  return metric == Metric::ReturnDistance ? "no throw of the grid lands and comes back, so there is no best throw"
                                          : "no throw of the grid lands, so there is no best throw";
}

bool drawPicture(const OutputPicture& picture, const std::function<bool(std::FILE*, std::string&)>& draw) {
  std::string error;
  if (writePicture(picture.path, draw, error)) return true;
  complain(error, kFailure);
  return false;
}

int plotNamedThrows(const ExploreOptions& o) {
  RowOutput out;
  std::string rows = rowsHeader(o);
  std::vector<PlottedThrow> throws;
  for (const FlightParameters& parameters : o.throws) {
    throws.push_back(plotted(parameters, menuTexts(parameters)));
    appendThrowRow(rows, o, launchTexts(parameters), parameters, flyThrow(parameters, PlotMode::Perspective));
  }
  if (stopSignal() != 0) return stoppedStatus();
  if (!out.write(rows)) return complain("cannot write the output: " + out.error(), kFailure);
  const bool drawn = drawPicture(*o.plot, [&](std::FILE* file, std::string& error) {
    return drawThrowPlot(throws, o.plot->format, file, error);
  });
  return drawn ? 0 : kFailure;
}

}  // namespace

int runExplorer(const ExploreOptions& o) {
  // A picture that could not be written is refused before the sweep.
  for (const std::optional<OutputPicture>& picture : {o.map, o.plot}) {
    std::string error;
    if (picture && !pictureWritable(picture->path, error)) return complain(error, 2);
  }
  if (!o.throws.empty()) return plotNamedThrows(o);

  const Grid& grid = o.grid;
  RowOutput out;
  const bool allRows = !o.best;
  const bool rowsToTerminal = isatty(STDOUT_FILENO) == 1;
  ProgressBar bar(grid.size(), true);
  if (allRows && o.format == RowFormat::Csv && !out.write(rowsHeader(o))) {
    return complain("cannot write the output: " + out.error(), kFailure);
  }
  // With --refine, more starts than rows, for the places of starts that end
  // on a throw already found.
  std::optional<BestThrows> best;
  if (o.best) {
    const auto rows = static_cast<std::size_t>(*o.best);
    best.emplace(o.refine ? rows * kRefineStartsPerRow + kRefineSpareStarts : rows, o.metric);
  }
  std::optional<MapRecorder> map;
  if (o.map) map.emplace(grid, o.metric);

  SweepSettings settings;
  settings.jobs = o.jobs;
  settings.kernel = chunkKernelFor(o.kernel);
  if (allRows) settings.rows = o.format;
  settings.keepSummaries = best || map;
  settings.notice = [](const std::string& line) { complain(line, 0); };
  const SweepEnd end = sweepGrid(
      grid, settings,
      [&](const SweepChunk& chunk) {
        if (allRows) {
          if (rowsToTerminal) bar.clear();
          if (!out.write(chunk.rows)) return false;
        }
        for (std::size_t i = 0; i < chunk.summaries.size(); ++i) {
          if (best) best->offer(chunk.first + i, chunk.summaries[i]);
          if (map) map->record(chunk.first + i, chunk.summaries[i]);
        }
        return true;
      },
      [&](std::uint64_t done) { bar.update(done); });
  bar.clear();
  if (end == SweepEnd::Interrupted) return stoppedStatus();
  if (end == SweepEnd::Stopped) return complain("cannot write the output: " + out.error(), kFailure);
  if (end == SweepEnd::OutOfMemory) return complain("out of memory", kFailure);

  std::vector<PlottedThrow> plotThrows;
  if (best) {
    std::vector<RankedThrow> ranked;
    for (const RankedStart& start : best->bestFirst()) {
      const FlightParameters parameters = grid.at(start.index);
      ranked.push_back({parameters, start.summary, start.score});
    }
    if (o.refine) {
      ranked = refineDistinct(ranked, static_cast<std::size_t>(*o.best), grid, o.jobs, o.metric, o.kernel);
    }
    if (stopSignal() != 0) return stoppedStatus();
    if (ranked.empty()) complain(nothingRanked(o.metric), 0);
    std::string rows = rowsHeader(o);
    for (const RankedThrow& r : ranked) {
      const LaunchTexts texts = o.refine ? menuTexts(r.parameters) : launchTexts(r.parameters);
      appendThrowRow(rows, o, texts, r.parameters, r.summary);
      if (o.plot) plotThrows.push_back(plotted(r.parameters, menuTexts(r.parameters)));
    }
    if (!out.write(rows)) return complain("cannot write the output: " + out.error(), kFailure);
  }

  int status = 0;
  if (map && !drawPicture(*o.map, [&](std::FILE* file, std::string& e) {
        return drawHeatMap(map->map(), o.map->format, file, e);
      })) {
    status = kFailure;
  }
  if (o.plot && !drawPicture(*o.plot, [&](std::FILE* file, std::string& e) {
        return drawThrowPlot(plotThrows, o.plot->format, file, e);
      })) {
    status = kFailure;
  }
  return status;
}

}  // namespace boomerang
