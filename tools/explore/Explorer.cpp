// The runs of the explorer, from the options to the rows and the pictures.
#include "tools/explore/Explorer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <queue>
#include <system_error>
#include <thread>

#include "host/common/LaunchValue.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"
#include "tools/explore/PictureFile.h"
#include "tools/explore/Refine.h"
#include "tools/explore/ShortestDecimal.h"
#include "tools/explore/Sweep.h"

namespace boomerang {

namespace {

constexpr int kFailure = 1;

int complain(const std::string& message, int status) {
  std::fprintf(stderr, "boomerang-explore: %s\n", message.c_str());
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
  void offer(std::uint64_t index, const Grid& grid, const ThrowSummary& summary) {
    const double distance = returnDistance(summary);
    if (!std::isfinite(distance)) return;
    if (heap_.size() == count_ && !(distance < heap_.top().distance)) return;  // ties: the earlier stays
    if (heap_.size() == count_) heap_.pop();
    heap_.push(RankedThrow{index, grid.at(index), summary, distance});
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

std::vector<RankedThrow> refineAll(const std::vector<RankedThrow>& starts, const Grid& grid, int jobs) {
  std::array<double, 4> steps{};
  for (std::size_t i = 0; i < 4; ++i) {
    steps[i] = grid.axes[i].size() > 1 ? std::fabs(grid.axes[i][1].toDouble() - grid.axes[i][0].toDouble()) : 1.0;
  }
  std::vector<RankedThrow> refined(starts.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < starts.size();) {
      const RefinedThrow result = refineThrow(starts[i].parameters, starts[i].summary, steps);
      refined[i] = RankedThrow{i, result.parameters, result.summary, returnDistance(result.summary)};
    }
  };
  std::vector<std::thread> threads;
  const int count = std::min<int>(sweepThreads(jobs), static_cast<int>(starts.size()));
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

bool drawPicture(const OutputPicture& picture, const std::function<bool(std::FILE*, std::string&)>& draw) {
  std::string error;
  if (writePicture(picture.path, draw, error)) return true;
  complain(error, kFailure);
  return false;
}

int plotNamedThrows(const ExploreOptions& o) {
  RowOutput out;
  std::string rows = o.format == RowFormat::Csv ? kCsvHeader : "";
  std::vector<PlottedThrow> throws;
  for (const FlightParameters& parameters : o.throws) {
    throws.push_back(plotted(parameters, menuTexts(parameters)));
    appendRow(rows, o.format, launchTexts(parameters), flyThrow(parameters, PlotMode::Perspective));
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
  if (allRows && o.format == RowFormat::Csv && !out.write(kCsvHeader)) {
    return complain("cannot write the output: " + out.error(), kFailure);
  }
  std::optional<BestThrows> best;
  if (o.best) best.emplace(static_cast<std::size_t>(*o.best));
  std::optional<MapRecorder> map;
  if (o.map) map.emplace(grid, o.metric);

  SweepSettings settings;
  settings.jobs = o.jobs;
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
          if (best) best->offer(chunk.first + i, grid, chunk.summaries[i]);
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
    std::vector<RankedThrow> ranked = best->bestFirst();
    if (o.refine) ranked = refineAll(ranked, grid, o.jobs);
    if (stopSignal() != 0) return stoppedStatus();
    std::string rows = o.format == RowFormat::Csv ? kCsvHeader : "";
    for (const RankedThrow& r : ranked) {
      const LaunchTexts texts = o.refine ? menuTexts(r.parameters) : launchTexts(r.parameters);
      appendRow(rows, o.format, texts, r.summary);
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
