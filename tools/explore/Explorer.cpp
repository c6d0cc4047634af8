// The runs of the explorer, from the options to the rows and the pictures.
#include "tools/explore/Explorer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <queue>
#include <system_error>
#include <thread>

#include "host/common/LaunchValue.h"
#include "host/common/TextEscape.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"
#include "tools/explore/PictureFile.h"
#include "tools/explore/Refine.h"
#include "tools/explore/RowReader.h"
#include "tools/explore/ShortestDecimal.h"
#include "tools/explore/Sweep.h"

namespace boomerang {

namespace {

constexpr int kFailure = 1;

int complain(const ExplorerIo& io, const std::string& message, int status) {
  io.message(message);
  return status;
}

int stoppedStatus() { return 128 + stopSignal(); }

struct RankedThrow {
  std::uint64_t index = 0;  // in the grid
  FlightParameters parameters;
  ThrowSummary summary;
  double distance = 0;
};

// Smaller return distance first, then grid order.
bool ranksBefore(const RankedThrow& a, const RankedThrow& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

// The N best throws seen, in a heap whose top is the worst of them.
class BestThrows {
 public:
  explicit BestThrows(std::size_t count) : count_(count) {}
  // `index`: the throw's place in the grid, or among the rows read.
  void offer(std::uint64_t index, const FlightParameters& parameters, const ThrowSummary& summary) {
    const double distance = returnDistance(summary);
    if (!std::isfinite(distance)) return;
    if (heap_.size() == count_ && !(distance < heap_.top().distance)) return;  // ties: the earlier stays
    if (heap_.size() == count_) heap_.pop();
    heap_.push(RankedThrow{index, parameters, summary, distance});
  }
  std::vector<RankedThrow> bestFirst() {
    std::vector<RankedThrow> list;
    for (; !heap_.empty(); heap_.pop()) list.push_back(heap_.top());
    std::sort(list.begin(), list.end(), ranksBefore);
    return list;
  }

 private:
  struct Worse {
    bool operator()(const RankedThrow& a, const RankedThrow& b) const { return ranksBefore(a, b); }
  };
  std::size_t count_;
  std::priority_queue<RankedThrow, std::vector<RankedThrow>, Worse> heap_;
};

// The launch value's name in a picture's text, as the menu words it.
std::string valueName(std::size_t axis) {
  return std::string(kThrowValues[axis].field == "layDown" ? "lay down" : kThrowValues[axis].field);
}

std::string valueLabel(std::size_t axis) { return valueName(axis) + (axis == 0 ? " (m/s)" : " (degrees)"); }

std::string shortText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string metricTitle(Metric metric) {
  switch (metric) {
    case Metric::ReturnDistance: return "Return distance (m)";
    case Metric::MaxHeight: return "Highest point (m)";
    case Metric::FlightTime: return "Flight time (s)";
    case Metric::Steps: return "Steps";
    case Metric::LandingDistance: return "Landing distance from the launch point (m)";
  }
  return {};
}

// The map's figure for one throw; nullopt when the throw has none.
std::optional<double> metricOf(Metric metric, const ThrowSummary& s) {
  const bool landed = s.outcome == ThrowSummary::Outcome::Landed;
  switch (metric) {
    case Metric::ReturnDistance: {
      const double d = returnDistance(s);
      return std::isfinite(d) ? std::optional(d) : std::nullopt;
    }
    case Metric::MaxHeight: return s.maxHeight;
    case Metric::FlightTime: return landed ? std::optional(s.flightTime) : std::nullopt;
    case Metric::Steps: return landed ? std::optional<double>(s.steps) : std::nullopt;
    case Metric::LandingDistance:
      if (!landed) return std::nullopt;
      return s.landing->distance;
  }
  return std::nullopt;
}

class MapRecorder {
 public:
  MapRecorder(const Grid& grid, Metric metric) : grid_(grid), metric_(metric) {
    for (std::size_t i = 0; i < 4; ++i) {
      if (grid.axes[i].size() > 1) axes_.push_back(i);
    }
    map_.title = metricTitle(metric);
    map_.xLabel = valueLabel(axes_[0]);
    map_.yLabel = valueLabel(axes_[1]);
    for (const Single v : grid.axes[axes_[0]]) map_.xValues.push_back(v.toDouble());
    for (const Single v : grid.axes[axes_[1]]) map_.yValues.push_back(v.toDouble());
    map_.cells.assign(map_.xValues.size() * map_.yValues.size(), HeatMap::Cell::NoValue);
    map_.values.assign(map_.cells.size(), 0);
  }
  void record(std::uint64_t index, const ThrowSummary& summary) {
    const auto where = grid_.position(index);
    const std::size_t cell = where[axes_[1]] * map_.xValues.size() + where[axes_[0]];
    if (summary.outcome == ThrowSummary::Outcome::Failed) {
      map_.cells[cell] = HeatMap::Cell::Failed;
    } else if (const std::optional<double> value = metricOf(metric_, summary)) {
      map_.cells[cell] = HeatMap::Cell::Value;
      map_.values[cell] = *value;
    }
    const double distance = returnDistance(summary);
    if (distance < bestDistance_) {
      bestDistance_ = distance;
      map_.best = cell;
      map_.bestLabel = "best: " + valueName(axes_[0]) + " " + shortText(map_.xValues[where[axes_[0]]]) + ", " +
                       valueName(axes_[1]) + " " + shortText(map_.yValues[where[axes_[1]]]) + ", returns to " + shortText(distance) + " m";
    }
  }
  const HeatMap& map() const { return map_; }

 private:
  const Grid& grid_;
  Metric metric_;
  std::vector<std::size_t> axes_;
  HeatMap map_;
  double bestDistance_ = std::numeric_limits<double>::infinity();
};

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

// The first step of the search along each value: the spacing of the grid.
std::array<double, 4> firstSteps(const Grid& grid) {
  std::array<double, 4> steps{};
  for (std::size_t i = 0; i < 4; ++i) {
    steps[i] = grid.axes[i].size() > 1 ? std::fabs(grid.axes[i][1].toDouble() - grid.axes[i][0].toDouble()) : 1.0;
  }
  return steps;
}

std::vector<RankedThrow> refineAll(const std::vector<RankedThrow>& starts, const std::array<double, 4>& steps,
                                   int jobs, FlightKernel kernel) {
  std::vector<RankedThrow> refined(starts.size());
  // Each thread searches from a block of the starts, side by side.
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
      const std::vector<RefinedThrow> results = refineThrows(parameters, summaries, steps, kernel);
      for (std::size_t i = first; i < end; ++i) {
        const RefinedThrow& result = results[i - first];
        refined[i] = RankedThrow{i, result.parameters, result.summary, returnDistance(result.summary)};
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
  // Best first; equals in the order of their starts.
  std::stable_sort(refined.begin(), refined.end(),
                   [](const RankedThrow& a, const RankedThrow& b) { return a.distance < b.distance; });
  return refined;
}

bool drawPicture(const ExplorerIo& io, const OutputPicture& picture,
                 const std::function<bool(std::FILE*, std::string&)>& draw) {
  std::string error;
  if (writePicture(picture.path, draw, error)) return true;
  complain(io, error, kFailure);
  return false;
}

int plotNamedThrows(const ExploreOptions& o, const ExplorerIo& io) {
  RowSink& out = *io.rows;
  std::string rows = o.format == RowFormat::Csv ? kCsvHeader : "";
  std::vector<PlottedThrow> throws;
  for (const FlightParameters& parameters : o.throws) {
    throws.push_back(plotted(parameters, menuTexts(parameters)));
    appendRow(rows, o.format, launchTexts(parameters), flyThrow(parameters, PlotMode::Perspective));
  }
  if (stopSignal() != 0) return stoppedStatus();
  if (!out.write(rows)) return complain(io, "cannot write the output: " + out.error(), kFailure);
  const bool drawn = drawPicture(io, *o.plot, [&](std::FILE* file, std::string& error) {
    return drawThrowPlot(throws, o.plot->format, file, error);
  });
  return drawn ? 0 : kFailure;
}

// The values of each launch value among the rows read, in order: all of
// them for a map, otherwise the two smallest, which give --refine its
// first steps.
class ValuesSeen {
 public:
  // `keepAll`: every value (at most `most` of each); else the `most` smallest.
  ValuesSeen(bool keepAll, std::size_t most) : keepAll_(keepAll), most_(most) {}
  // False when a value has more than `most` values to keep.
  bool add(const FlightParameters& parameters) {
    for (std::size_t i = 0; i < 4; ++i) {
      const Single value = parameters.*kThrowValues[i].member;
      std::vector<Single>& axis = grid_.axes[i];
      const auto at = std::lower_bound(axis.begin(), axis.end(), value);
      if (at != axis.end() && *at == value) continue;
      varied_[i] = varied_[i] || !axis.empty();
      axis.insert(at, value);
      if (axis.size() > most_) {
        if (keepAll_) return false;
        axis.pop_back();
      }
    }
    return true;
  }
  const Grid& grid() const { return grid_; }
  std::vector<std::size_t> varying() const {
    std::vector<std::size_t> axes;
    for (std::size_t i = 0; i < 4; ++i) {
      if (varied_[i]) axes.push_back(i);
    }
    return axes;
  }
  // The place of the throw in the grid of the values seen.
  std::uint64_t index(const FlightParameters& parameters) const {
    std::uint64_t index = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::vector<Single>& axis = grid_.axes[i];
      const auto at = std::lower_bound(axis.begin(), axis.end(), parameters.*kThrowValues[i].member);
      index = index * axis.size() + static_cast<std::uint64_t>(at - axis.begin());
    }
    return index;
  }

 private:
  bool keepAll_;
  std::size_t most_;
  Grid grid_;
  std::array<bool, 4> varied_{};
};

constexpr std::size_t kRowsPerWrite = 1 << 16;  // bytes of rows gathered before a write
constexpr std::uint64_t kRowsPerPoll = 4096;

// --from: the rows read back in place of a sweep. Every row is printed again
// when all rows are asked for (CSV as read, or JSON); the best throws and
// the map come from the rows as they would from the sweep that printed them.
int readRows(const ExploreOptions& o, const ExplorerIo& io, bool allRows, std::optional<BestThrows>& best,
             std::optional<MapRecorder>& map, std::array<double, 4>& steps) {
  std::FILE* file = nullptr;
  std::optional<RowReader> reader;
  if (io.fromText) {
    reader.emplace(*io.fromText, "--from");
  } else if (*o.from == "-") {
    if (isatty(STDIN_FILENO) == 1) {
      return complain(io, "--from -: standard input is a terminal; send the rows through a pipe or name a file", 2);
    }
    reader.emplace(stdin, "--from: standard input");
  } else {
    file = std::fopen(o.from->c_str(), "rb");
    if (file == nullptr) {
      return complain(io, "--from: cannot open " + quotedText(*o.from, kShownPathLength) + ": " + std::strerror(errno), 2);
    }
    reader.emplace(file, "--from: " + quotedText(*o.from, kShownPathLength));
  }
  struct Closer {
    std::FILE* file;
    ~Closer() {
      if (file != nullptr) std::fclose(file);
    }
  } closer{file};

  ValuesSeen seen(o.map.has_value(), o.map ? static_cast<std::size_t>(kMostMapValues) : 2);
  std::vector<std::pair<FlightParameters, ThrowSummary>> mapped;
  std::string rows = allRows && o.format == RowFormat::Csv ? kCsvHeader : "";
  std::uint64_t count = 0;
  for (std::optional<ReadRow> row; (row = reader->next());) {
    if (!seen.add(row->parameters)) {
      return complain(io, "--map: line " + std::to_string(reader->lineNumber()) + " brings a value beyond the " +
                              std::to_string(kMostMapValues) + " that a map takes along each side", 2);
    }
    if (o.map) {
      if (seen.varying().size() > 2) {
        return complain(io, "--map needs exactly two values that vary; line " + std::to_string(reader->lineNumber()) +
                                " brings a third", 2);
      }
      if (mapped.size() == kMostMapValues * kMostMapValues) {
        return complain(io, "--map: line " + std::to_string(reader->lineNumber()) + " is one row more than the " +
                                std::to_string(kMostMapValues * kMostMapValues) +
                                " cells of the largest map (are some rows there twice?)", 2);
      }
      mapped.emplace_back(row->parameters, row->summary);
    }
    if (best) best->offer(count, row->parameters, row->summary);
    if (allRows) {
      rows += summaryRow(o.format, row->launch, row->summary);
      rows += '\n';
      if (rows.size() >= kRowsPerWrite) {
        if (!io.rows->write(rows)) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
        rows.clear();
      }
    }
    if (++count % kRowsPerPoll == 0) {
      if (io.poll) io.poll();
      if (stopSignal() != 0) break;
    }
  }
  if (stopSignal() != 0) {
    io.rows->write(rows);  // whole rows only
    return stoppedStatus();
  }
  if (!reader->error().empty()) {
    if (count > 0) io.rows->write(rows);  // the rows before the line refused
    return complain(io, reader->error(), 2);
  }
  if (allRows && !io.rows->write(rows)) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
  steps = firstSteps(io.gridGiven ? o.grid : seen.grid());
  if (o.map) {
    const std::size_t varying = seen.varying().size();
    if (varying != 2) {
      return complain(io, "--map needs exactly two values that vary among the rows read, not " +
                              std::to_string(varying), 2);
    }
    // In grid order, as the sweep records them.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(mapped.size());
    for (std::size_t i = 0; i < mapped.size(); ++i) order.emplace_back(seen.index(mapped[i].first), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    map.emplace(seen.grid(), o.metric);
    for (const auto& [index, i] : order) map->record(index, mapped[i].second);
  }
  return 0;
}

}  // namespace

int runExplorer(const ExploreOptions& o) {
  RowOutput out;
  ExplorerIo io;
  io.rows = &out;
  io.message = [](const std::string& line) { std::fprintf(stderr, "boomerang-explore: %s\n", line.c_str()); };
  io.progressBar = true;
  return runExplorer(o, io);
}

int runExplorer(const ExploreOptions& o, const ExplorerIo& io) {
  // A picture that could not be written is refused before the sweep.
  for (const std::optional<OutputPicture>& picture : {o.map, o.plot}) {
    std::string error;
    if (picture && !pictureWritable(picture->path, error)) return complain(io, error, 2);
  }
  if (!o.throws.empty()) return plotNamedThrows(o, io);

  const Grid& grid = o.grid;
  RowSink& out = *io.rows;
  const bool allRows = !o.best;
  // Rows read back get their header once the first line has been read.
  if (allRows && o.format == RowFormat::Csv && !o.from && !out.write(kCsvHeader)) {
    return complain(io, "cannot write the output: " + out.error(), kFailure);
  }
  std::optional<BestThrows> best;
  if (o.best) best.emplace(static_cast<std::size_t>(*o.best));
  std::optional<MapRecorder> map;
  std::array<double, 4> steps{};

  if (o.from) {
    if (const int status = readRows(o, io, allRows, best, map, steps); status != 0) return status;
  } else {
    if (o.map) map.emplace(grid, o.metric);
    steps = firstSteps(grid);
    GridSlice slice{0, grid.size()};
    if (io.slice) {
      slice = *io.slice;
    } else if (o.shard) {
      slice = shardSlice(grid.size(), *o.shard);
    }
    const bool rowsToTerminal = isatty(STDOUT_FILENO) == 1;
    ProgressBar bar(slice.count, io.progressBar);
    SweepSettings settings;
    settings.jobs = o.jobs;
    settings.kernel = chunkKernelFor(o.kernel);
    settings.first = slice.first;
    settings.count = slice.count;
    if (allRows) settings.rows = o.format;
    settings.keepSummaries = best || map;
    if (settings.keepSummaries) {
      // The throws are ranked and mapped on their figures as printed, on the
      // worker threads.
      settings.kernel = [kernel = settings.kernel](const Grid& g, std::uint64_t first, std::uint64_t end,
                                                   const SweepSettings& s, SweepChunk& chunk) {
        const bool done = kernel(g, first, end, s, chunk);
        for (ThrowSummary& summary : chunk.summaries) summary = printedSummary(summary);
        return done;
      };
    }
    settings.notice = io.message;
    const SweepEnd end = sweepGrid(
        grid, settings,
        [&](const SweepChunk& chunk) {
          if (allRows) {
            if (rowsToTerminal) bar.clear();
            if (!out.write(chunk.rows)) return false;
          }
          for (std::size_t i = 0; i < chunk.summaries.size(); ++i) {
            const std::uint64_t index = chunk.first + i;
            if (best) best->offer(index, grid.at(index), chunk.summaries[i]);
            if (map) map->record(index, chunk.summaries[i]);
          }
          return true;
        },
        [&](std::uint64_t done) {
          bar.update(done);
          if (io.poll) io.poll();
        });
    bar.clear();
    if (end == SweepEnd::Interrupted) return stoppedStatus();
    if (end == SweepEnd::Stopped) return complain(io, "cannot write the output: " + out.error(), kFailure);
    if (end == SweepEnd::OutOfMemory) return complain(io, "out of memory", kFailure);
  }

  std::vector<PlottedThrow> plotThrows;
  if (best) {
    std::vector<RankedThrow> ranked = best->bestFirst();
    if (o.refine) ranked = refineAll(ranked, steps, o.jobs, o.kernel);
    if (stopSignal() != 0) return stoppedStatus();
    std::string rows = o.format == RowFormat::Csv ? kCsvHeader : "";
    for (const RankedThrow& r : ranked) {
      const LaunchTexts texts = o.refine ? menuTexts(r.parameters) : launchTexts(r.parameters);
      appendRow(rows, o.format, texts, r.summary);
      if (o.plot) plotThrows.push_back(plotted(r.parameters, menuTexts(r.parameters)));
    }
    if (!out.write(rows)) return complain(io, "cannot write the output: " + out.error(), kFailure);
  }

  int status = 0;
  if (map && !drawPicture(io, *o.map, [&](std::FILE* file, std::string& e) {
        return drawHeatMap(map->map(), o.map->format, file, e);
      })) {
    status = kFailure;
  }
  if (o.plot && !drawPicture(io, *o.plot, [&](std::FILE* file, std::string& e) {
        return drawThrowPlot(plotThrows, o.plot->format, file, e);
      })) {
    status = kFailure;
  }
  return status;
}

}  // namespace boomerang
