// The runs of the explorer: the throws gathered, flown or read back, then
// ranked, refined, printed and drawn.
#include "tools/explore/Explorer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "app/Readout.h"
#include "common/ClosedPipe.h"
#include "host/common/LaunchValue.h"
#include "host/common/TextEscape.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"
#include "tools/explore/PictureFile.h"
#include "tools/explore/Ranking.h"
#include "tools/explore/Refine.h"
#include "tools/explore/RowReader.h"
#include "tools/explore/Rows.h"
#include "tools/explore/ShardCheck.h"
#include "host/common/ShortestDecimal.h"
#include "tools/explore/Sweep.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {

namespace {

// With --refine, the starts kept for each row asked for, and a few more.
constexpr std::size_t kRefineStartsPerRow = 4;
constexpr std::size_t kRefineSpareStarts = 16;

ExitStatus complain(const ExplorerIo& io, const std::string& message, ExitStatus status) {
  io.message(message);
  return status;
}

ExitStatus stoppedStatus() { return stoppedBy(stopSignal()); }

ExitStatus writeFailed(const ExplorerIo& io) {
  return complain(io, "cannot write the output: " + io.rows->error(), ExitStatus::Failed);
}

struct RankedThrow {
  FlightParameters parameters;
  ThrowSummary summary;
  double score = 0;
};

// `texts`: the launch values as the legend shows them, in the short form that
// the user typed (32.123457, not 32.1234589).
PlottedThrow plotted(const FlightParameters& parameters, const LaunchTexts& texts) {
  std::vector<FlightState> states;
  const ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective, &states);
  PlottedThrow throwPath{throwCaption(texts, summary), {}};
  for (const FlightState& s : states) throwPath.path.push_back({s.x.toDouble(), s.y.toDouble(), s.z.toDouble()});
  return throwPath;
}

// The launch values in the shortest decimals that the menu and the options
// both read back (ShortestDecimal.h), else in the nine-digit form.
LaunchTexts menuTexts(const FlightParameters& parameters) {
  LaunchTexts texts;
  for (std::size_t i = 0; i < 4; ++i) texts[i] = shortestMenuDecimal(parameters.*kThrowValues[i].member);
  return texts;
}

// The first step of the search along each value: the spacing of its two
// smallest distinct values, 1 for a value that does not vary. Rows read back
// give the same steps as the grid that flew them.
std::array<double, 4> firstSteps(const Grid& grid) {
  std::array<double, 4> steps{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<Single>& axis = grid.axes[i];
    steps[i] = 1.0;
    if (axis.empty()) continue;
    const Single smallest = *std::min_element(axis.begin(), axis.end());
    std::optional<Single> next;
    for (const Single v : axis) {
      if (smallest < v && (!next || v < *next)) next = v;
    }
    if (next) steps[i] = next->toDouble() - smallest.toDouble();
  }
  return steps;
}

// Refines every start on the threads of the run, each thread searching from
// a block of the starts side by side; the results in the order of their
// starts. `steps`: the first step along each value.
std::vector<RankedThrow> refineAll(const std::vector<RankedThrow>& starts, const std::array<double, 4>& steps, int jobs,
                                   Metric metric, FlightKernel kernel) {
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
  // When not every thread can start, those that did, or this one alone,
  // search the rest.
  std::string why;
  std::vector<std::thread> threads = startThreads(count, work, why);
  if (threads.empty()) work();
  for (std::thread& t : threads) t.join();
  return refined;
}

// The refined throws of the best starts, `count` distinct ones when there are
// enough starts: starts that end on the same throw give one row, and the next
// start in the ranking fills the place. Best first; equals in the order of
// their starts.
std::vector<RankedThrow> refineDistinct(const std::vector<RankedThrow>& starts, std::size_t count,
                                        const std::array<double, 4>& steps, int jobs, Metric metric,
                                        FlightKernel kernel) {
  std::vector<RankedThrow> distinct;
  std::size_t next = 0;
  while (distinct.size() < count && next < starts.size() && stopSignal() == 0) {
    const std::size_t take = std::min(count - distinct.size(), starts.size() - next);
    const std::vector<RankedThrow> batch(starts.begin() + static_cast<std::ptrdiff_t>(next),
                                         starts.begin() + static_cast<std::ptrdiff_t>(next + take));
    next += take;
    for (const RankedThrow& r : refineAll(batch, steps, jobs, metric, kernel)) {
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

bool drawPicture(const ExplorerIo& io, const OutputPicture& picture,
                 const std::function<bool(std::FILE*, std::string&)>& draw) {
  std::string error;
  if (writePicture(picture.path, draw, error)) return true;
  complain(io, error, ExitStatus::Failed);
  return false;
}

ExitStatus plotNamedThrows(const ExploreOptions& o, const ExplorerIo& io) {
  RowsOut& out = *io.rows;
  out.begin();
  std::vector<PlottedThrow> throws;
  for (const FlightParameters& parameters : o.throws) {
    throws.push_back(plotted(parameters, menuTexts(parameters)));
    out.add(launchTexts(parameters), parameters, flyThrow(parameters, PlotMode::Perspective));
  }
  if (stopSignal() != 0) return stoppedStatus();
  if (o.printRows && !out.flush()) return writeFailed(io);
  const bool drawn = drawPicture(io, *o.plot, [&](std::FILE* file, std::string& error) {
    return drawThrowPlot(throws, o.plot->format, file, error);
  });
  return drawn ? ExitStatus::Done : ExitStatus::Failed;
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

constexpr std::size_t kReadAgainBlock = 1 << 16;  // bytes read at a time when shards are printed
constexpr std::uint64_t kRowsPerPoll = 4096;

// Where --from reads its rows: the text given, standard input or a file.
struct RowSource {
  std::optional<RowReader> reader;
  std::FILE* file = nullptr;  // the file opened here, if any
  std::FILE* read = nullptr;  // the file read, if any
  std::optional<std::string_view> text;
  bool seekable = false;      // the file can be read again
  std::FILE* copy = nullptr;  // otherwise a copy of it, once shards need one
  ~RowSource() {
    if (file != nullptr) std::fclose(file);
    if (copy != nullptr) std::fclose(copy);
  }
};

bool regularFile(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && ftello(file) == 0;
}

ExitStatus openRows(const ExploreOptions& o, const ExplorerIo& io, RowSource& source) {
  if (io.fromText) {
    source.text = io.fromText;
    source.reader.emplace(*io.fromText, "--from");
    return ExitStatus::Done;
  }
  if (*o.from == "-") {
    if (isatty(STDIN_FILENO) == 1) {
      return complain(io, "--from -: standard input is a terminal; send the rows through a pipe or name a file",
                      ExitStatus::Refused);
    }
    source.read = stdin;
    source.reader.emplace(stdin, "--from: standard input");
  } else {
    source.file = std::fopen(o.from->c_str(), "rb");
    if (source.file == nullptr) {
      return complain(io, "--from: cannot open " + quotedText(*o.from, kShownPathLength) + ": " + std::strerror(errno),
                      ExitStatus::Refused);
    }
    source.read = source.file;
    source.reader.emplace(source.file, "--from: " + quotedText(*o.from, kShownPathLength));
  }
  source.seekable = regularFile(source.read);
  return ExitStatus::Done;
}

// Copies the rows of the shards, in the order of the grid, from the input
// read once already: every line but the shard lines and the headers, as CSV
// or as JSON lines. False with the reason when a write or a read fails.
ExitStatus printShards(const ExplorerIo& io, RowSource& source, const ShardCheck& shards) {
  RowsOut& out = *io.rows;
  std::string header(kCsvHeader);
  header.pop_back();
  out.begin();
  std::string block;
  std::string pending;  // a line across two blocks
  std::FILE* again = source.seekable ? source.read : source.copy;
  std::uint64_t count = 0;
  const auto take = [&](std::string_view line) {
    if (line.starts_with(kShardLineStart) || line == header) return true;
    if (!out.addLine(line)) return false;  // read once already, so never
    if (out.full() && !out.flush()) return false;
    if (++count % kRowsPerPoll == 0) {
      if (io.poll) io.poll();
      if (stopSignal() != 0) return false;
    }
    return true;
  };
  const std::vector<ShardCheck::Part> parts = shards.inGridOrder();
  const auto failedTake = [&] {
    if (stopSignal() != 0) {
      out.flush();  // whole rows only
      return stoppedStatus();
    }
    if (!out.error().empty()) return writeFailed(io);
    return complain(io, "--from: the input changed while it was read", ExitStatus::Refused);
  };
  for (const ShardCheck::Part& part : parts) {
    std::string_view text;
    if (source.text) {
      text = source.text->substr(part.begin, part.end - part.begin);
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!take(text.substr(at, end - at))) return failedTake();
        at = end + 1;
      }
    } else {
      if (fseeko(again, static_cast<off_t>(part.begin), SEEK_SET) != 0) {
        return complain(io, std::string("--from: cannot read the input again: ") + std::strerror(errno),
                        ExitStatus::Failed);
      }
      pending.clear();
      for (std::uint64_t left = part.end - part.begin; left > 0;) {
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadAgainBlock)));
        const std::size_t n = std::fread(block.data(), 1, block.size(), again);
        if (n == 0) {
          if (source.copy != nullptr) {
            return complain(io, "--from: the copy of the rows kept in a temporary file is short (is "
                                "the temporary folder full?)", ExitStatus::Failed);
          }
          return complain(io, "--from: the input changed while it was read", ExitStatus::Refused);
        }
        left -= n;
        std::string_view chunk(block.data(), n);
        for (std::size_t end; (end = chunk.find('\n')) != chunk.npos; chunk.remove_prefix(end + 1)) {
          pending.append(chunk.substr(0, end));
          if (!take(pending)) return failedTake();
          pending.clear();
        }
        pending.append(chunk);
      }
      if (!pending.empty() && !take(pending)) return failedTake();
    }
    if (stopSignal() != 0) {
      out.flush();  // whole rows only
      return stoppedStatus();
    }
  }
  if (!out.flush()) return writeFailed(io);
  return ExitStatus::Done;
}

// --from: the rows read back in place of a sweep. Every row is printed again
// when all rows are asked for (CSV as read, or JSON); the best throws and
// the map come from the rows as they would from the sweep that printed them.
// Rows of shards (each opened by its shard line) must be every shard of one
// grid, each once and whole: they are ranked in the grid's order and printed
// in it, whatever the order they come in. Every check that can refuse the
// rows runs before the first row is printed, but for a line that is not a row
// among rows printed as they come. The map is drawn over the values seen.
ExitStatus readRows(const ExploreOptions& o, const ExplorerIo& io, bool allRows, Collected& c) {
  RowsOut& out = *io.rows;
  RowSource source;
  if (const ExitStatus status = openRows(o, io, source); status != ExitStatus::Done) return status;
  RowReader& reader = *source.reader;

  ValuesSeen seen(o.map.has_value(), o.map ? static_cast<std::size_t>(kMostMapValues) : 2);
  std::vector<std::pair<FlightParameters, ThrowSummary>> mapped;
  // Plain rows without a map are printed as they come; shards and maps wait
  // for their checks.
  bool streaming = allRows && !o.map;
  if (streaming) out.begin();
  std::uint64_t count = 0;
  ShardCheck shards;
  reader.onShardLine = [&](std::string_view text, std::string& why) {
    const std::string at = "line " + std::to_string(reader.lineNumber());
    const std::optional<ShardLine> line = readShardLine(text, why);
    if (!line) {
      why = at + " " + why;
      return false;
    }
    if (!shards.active()) {
      if (count > 0) {
        why = at + ": a shard line after rows of no shard; give the shards' outputs whole, each from its shard line";
        return false;
      }
      streaming = false;
      out.discard();
      if (allRows && !source.text && !source.seekable) {
        // The shards are printed in grid order once checked, from a copy.
        source.copy = std::tmpfile();
        if (source.copy == nullptr) {
          why = std::string("cannot keep a copy of the rows to print them in the shards' order: ") +
                std::strerror(errno);
          return false;
        }
        if (!reader.copyTo(source.copy)) {
          why = at + ": the first shard line comes after more than " + std::to_string(kReadBlock / 1024) +
                " KiB of header lines";
          return false;
        }
      }
    }
    return shards.begin(*line, reader.lineNumber(), reader.lineStart(), o.partial, why);
  };
  const auto refused = [&](const std::string& why) { return complain(io, why, ExitStatus::Refused); };
  for (std::optional<ReadRow> row; (row = reader.next());) {
    std::uint64_t index = count;
    if (shards.active()) {
      std::string why;
      if (!shards.row(reader.lineNumber(), why)) return refused(reader.name() + ": " + why);
      index = shards.gridIndex();
    }
    if (!seen.add(row->parameters)) {
      return refused("--map: line " + std::to_string(reader.lineNumber()) + " brings a value beyond the " +
                     std::to_string(kMostMapValues) + " that a map takes along each side");
    }
    if (o.map) {
      if (seen.varying().size() > 2) {
        return refused("--map needs exactly two values that vary; line " + std::to_string(reader.lineNumber()) +
                       " brings a third");
      }
      if (mapped.size() == kMostMapValues * kMostMapValues) {
        return refused("--map: line " + std::to_string(reader.lineNumber()) + " is one row more than the " +
                       std::to_string(kMostMapValues * kMostMapValues) +
                       " cells of the largest map (are some rows there twice?)");
      }
      mapped.emplace_back(row->parameters, row->summary);
    }
    if (c.best) c.best->offer(index, row->summary, row->parameters);
    ++c.throws;
    if (streaming) {
      out.addRead(*row, reader.lastLine());
      if (out.full() && !out.flush()) return writeFailed(io);
    }
    if (++count % kRowsPerPoll == 0) {
      if (io.poll) io.poll();
      if (stopSignal() != 0) break;
    }
  }
  if (stopSignal() != 0) {
    if (streaming) out.flush();  // whole rows only
    return stoppedStatus();
  }
  if (!reader.error().empty()) {
    if (streaming && count > 0) out.flush();  // the rows before the line refused
    return refused(reader.error());
  }
  std::string why, warning;
  if (!shards.finish(reader.offset(), o.partial, why, warning)) return refused(reader.name() + ": " + why);
  c.steps = firstSteps(io.gridGiven ? o.grid : seen.grid());
  if (o.map) {
    const std::size_t varying = seen.varying().size();
    if (varying != 2) {
      return refused("--map needs exactly two values that vary among the rows read, not " + std::to_string(varying));
    }
  }
  if (!warning.empty()) io.message(warning);
  if (streaming) {
    if (!out.flush()) return writeFailed(io);
  } else if (allRows && shards.active()) {
    if (const ExitStatus status = printShards(io, source, shards); status != ExitStatus::Done) return status;
  } else if (allRows) {
    // The rows of a map, in the order read, as they were written.
    out.begin();
    for (const auto& [parameters, summary] : mapped) {
      out.add(launchTexts(parameters), parameters, summary);
      if (out.full() && !out.flush()) return writeFailed(io);
    }
    if (!out.flush()) return writeFailed(io);
  }
  if (o.map) {
    // In grid order, as the sweep records them.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(mapped.size());
    for (std::size_t i = 0; i < mapped.size(); ++i) order.emplace_back(seen.index(mapped[i].first), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    c.readGrid = seen.grid();
    c.map.emplace(c.readGrid, o.metric);
    for (const auto& [index, i] : order) c.map->record(index, mapped[i].second);
  }
  return ExitStatus::Done;
}

// Rows given as columns, read back as --from reads its rows: for the best
// throws (the grid they come from gives --refine its steps). They come from
// the engine's own columns, so nothing in them is checked but their count.
ExitStatus readColumns(const ExploreOptions& o, const ExplorerIo& io, bool allRows, Collected& c) {
  RowsOut& out = *io.rows;
  const ColumnTable& table = *io.fromColumns;
  if (io.fromColumnsCount > table.capacity) {
    return complain(io, "the columns read back hold fewer rows than said", ExitStatus::Refused);
  }
  if (allRows) out.begin();
  for (std::uint64_t i = 0; i < io.fromColumnsCount; ++i) {
    const FlightParameters parameters = columnParameters(table, i);
    const ThrowSummary summary = columnSummary(table, i);
    if (c.best) c.best->offer(i, summary, parameters);
    ++c.throws;
    if (allRows) out.add(launchTexts(parameters), parameters, summary);
    if ((i + 1) % kRowsPerPoll == 0) {
      if (io.poll) io.poll();
      if (stopSignal() != 0) return stoppedStatus();
    }
  }
  if (allRows && !out.flush()) return writeFailed(io);
  c.steps = firstSteps(o.grid);
  return ExitStatus::Done;
}

// The grid, or the slice of it that the run flies, its rows printed in grid
// order as they come.
ExitStatus sweepThrows(const ExploreOptions& o, const ExplorerIo& io, bool allRows, Collected& c) {
  RowsOut& out = *io.rows;
  const Grid& grid = o.grid;
  GridSlice slice{0, grid.size()};
  if (io.slice) {
    slice = *io.slice;
  } else if (o.shard) {
    slice = shardSlice(grid.size(), *o.shard);
  }
  // A shard's CSV begins with its shard line (ShardCheck.h).
  if (allRows) {
    std::string shardLine;
    if (o.shard && !io.slice) {
      shardLine = shardLineText(ShardLine{grid.fingerprint(), grid.size(), *o.shard, slice.count});
    }
    out.begin(o.format == RowFormat::Csv ? shardLine : std::string());
    if (!out.flush()) return writeFailed(io);
  }
  if (o.map) c.map.emplace(grid, o.metric);
  c.steps = firstSteps(grid);
  const bool rowsToTerminal = isatty(STDOUT_FILENO) == 1;
  ProgressBar bar(slice.count, io.progressBar);
  SweepSettings settings;
  settings.jobs = o.jobs;
  settings.kernel = chunkKernelFor(o.kernel);
  settings.first = slice.first;
  settings.count = slice.count;
  const bool ranked = c.best || c.map;
  // The rows are readied, and the throws ranked and mapped on their figures
  // as printed, on the worker threads; summaries that nothing ranks or maps
  // are let go there, so that the chunks waiting their turn hold only rows.
  settings.ready = [&out, allRows, ranked, metric = o.metric](const Grid& g, SweepChunk& chunk) {
    if (allRows) out.ready(g, chunk);
    if (ranked) {
      for (ThrowSummary& summary : chunk.summaries) roundRankedFigure(summary, metric);
    } else {
      std::vector<ThrowSummary>().swap(chunk.summaries);
    }
  };
  settings.notice = io.message;
  const SweepEnd end = sweepGrid(
      grid, settings,
      [&](const SweepChunk& chunk) {
        if (allRows) {
          if (rowsToTerminal) bar.clear();
          if (!out.take(chunk)) return false;
        }
        for (std::size_t i = 0; i < chunk.summaries.size(); ++i) {
          if (c.best) c.best->offer(chunk.first + i, chunk.summaries[i]);
          if (c.map) c.map->record(chunk.first + i, chunk.summaries[i]);
        }
        c.throws += chunk.throws;
        return true;
      },
      [&](std::uint64_t done) {
        bar.update(done);
        if (io.poll) io.poll();
      });
  bar.clear();
  if (end == SweepEnd::Interrupted) return stoppedStatus();
  if (end == SweepEnd::Stopped) return writeFailed(io);
  if (end == SweepEnd::OutOfMemory) return complain(io, "out of memory", ExitStatus::Failed);
  return ExitStatus::Done;
}

// The one stage after the throws are gathered: the best throws ranked (and
// refined) and printed, the map and the plot drawn.
ExitStatus finish(const ExploreOptions& o, const ExplorerIo& io, Collected& c) {
  RowsOut& out = *io.rows;
  std::vector<PlottedThrow> plotThrows;
  if (c.best) {
    std::vector<RankedThrow> ranked;
    for (const RankedStart& start : c.best->bestFirst()) {
      // Rows read back bring their launch values; the grid gives a sweep's.
      const FlightParameters parameters = start.parameters ? *start.parameters : o.grid.at(start.index);
      ranked.push_back({parameters, start.summary, start.score});
    }
    if (o.refine) {
      ranked = refineDistinct(ranked, static_cast<std::size_t>(*o.best), c.steps, o.jobs, o.metric, o.kernel);
    }
    if (stopSignal() != 0) return stoppedStatus();
    if (ranked.empty()) io.message(nothingRanked(o.metric));
    out.begin();
    for (const RankedThrow& r : ranked) {
      const LaunchTexts texts = o.refine ? menuTexts(r.parameters) : launchTexts(r.parameters);
      out.add(texts, r.parameters, r.summary);
      if (o.plot) plotThrows.push_back(plotted(r.parameters, menuTexts(r.parameters)));
    }
    if (o.printRows && !out.flush()) return writeFailed(io);
  }

  ExitStatus status = ExitStatus::Done;
  if (c.map && !drawPicture(io, *o.map, [&](std::FILE* file, std::string& e) {
        return drawHeatMap(c.map->map(), o.map->format, file, e);
      })) {
    status = ExitStatus::Failed;
  }
  if (o.plot && !drawPicture(io, *o.plot, [&](std::FILE* file, std::string& e) {
        return drawThrowPlot(plotThrows, o.plot->format, file, e);
      })) {
    status = ExitStatus::Failed;
  }
  return status;
}

}  // namespace

std::size_t bestKept(const ExploreOptions& o) {
  if (!o.best) return 0;
  const auto rows = static_cast<std::size_t>(*o.best);
  return o.refine ? rows * kRefineStartsPerRow + kRefineSpareStarts : rows;
}

ExitStatus runExplorer(const ExploreOptions& o) {
  RowOutput sink;
  TextRows rows(sink, o.format, o.linkBase);
  ExplorerIo io;
  io.rows = &rows;
  // A reader that went away (`| head`) stops the run as any failed write
  // does, and then ends the tool as it ends cat: without a word.
  const auto quiet = [&sink] { return readerGone(sink.errorNumber()); };
  io.message = [&quiet](const std::string& line) {
    if (!quiet()) std::fprintf(stderr, "boomerang-explore: %s\n", line.c_str());
  };
  io.progressBar = true;
  const ExitStatus status = runExplorer(o, io);
  if (quiet()) endByClosedPipe();
  return status;
}

ExitStatus runExplorer(const ExploreOptions& o, const ExplorerIo& io) {
  // A picture that could not be written is refused before the sweep, and one
  // that could not be drawn (its module missing or unusable) fails there too,
  // rather than after a long sweep.
  for (const std::optional<OutputPicture>& picture : {o.map, o.plot}) {
    std::string error;
    if (picture && !pictureWritable(picture->path, error)) return complain(io, error, ExitStatus::Refused);
    if (picture && !pictureDrawable(picture->path, error)) return complain(io, error, ExitStatus::Failed);
  }
  if (!o.throws.empty()) return plotNamedThrows(o, io);

  const bool allRows = !o.best && o.printRows;
  Collected collected;
  // With --refine, more starts than rows, for the places of starts that end
  // on a throw already found.
  if (o.best) collected.best.emplace(bestKept(o), o.metric);
  ExitStatus status = ExitStatus::Done;
  if (io.fromColumns != nullptr) {
    status = readColumns(o, io, allRows, collected);
  } else if (o.from || io.fromText) {
    status = readRows(o, io, allRows, collected);
  } else {
    status = sweepThrows(o, io, allRows, collected);
  }
  if (status != ExitStatus::Done) return status;
  return finish(o, io, collected);
}

}  // namespace boomerang
