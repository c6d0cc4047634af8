// The runs of the explorer, from the options to the rows and the pictures.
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
#include <new>
#include <system_error>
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
#include "tools/explore/ShardCheck.h"
#include "host/common/ShortestDecimal.h"
#include "tools/explore/Sweep.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {

namespace {

constexpr int kFailure = 1;

// With --refine, the starts kept for each row asked for, and a few more.
constexpr std::size_t kRefineStartsPerRow = 4;
constexpr std::size_t kRefineSpareStarts = 16;

int complain(const ExplorerIo& io, const std::string& message, int status) {
  io.message(message);
  return status;
}

int stoppedStatus() { return 128 + stopSignal(); }

struct RankedThrow {
  FlightParameters parameters;
  ThrowSummary summary;
  double score = 0;
};

// The link, as one more field at the end of a row.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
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

// `texts`: the launch values as the legend shows them, in the short form that
// the user typed (32.123457, not 32.1234589).
PlottedThrow plotted(const FlightParameters& parameters, const LaunchTexts& texts) {
  std::vector<FlightState> states;
  const ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective, &states);
  PlottedThrow throwPath{throwCaption(texts, summary), {}};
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
  std::vector<std::thread> threads;
  // When not every thread can start, those that did, or this one alone,
  // search the rest.
  try {
    for (int t = 0; t < count; ++t) {
      threads.emplace_back([&work, flag = threadStopFlag()] {
        const StopScope scope(flag);
        work();
      });
    }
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
  complain(io, error, kFailure);
  return false;
}

int plotNamedThrows(const ExploreOptions& o, const ExplorerIo& io) {
  RowSink& out = *io.rows;
  std::string rows = rowsHeader(o);
  std::vector<PlottedThrow> throws;
  for (const FlightParameters& parameters : o.throws) {
    throws.push_back(plotted(parameters, menuTexts(parameters)));
    appendThrowRow(rows, o, launchTexts(parameters), parameters, flyThrow(parameters, PlotMode::Perspective));
  }
  if (stopSignal() != 0) return stoppedStatus();
  if (o.printRows && !out.write(rows)) return complain(io, "cannot write the output: " + out.error(), kFailure);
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

int openRows(const ExploreOptions& o, const ExplorerIo& io, RowSource& source) {
  if (io.fromText) {
    source.text = io.fromText;
    source.reader.emplace(*io.fromText, "--from");
    return 0;
  }
  if (*o.from == "-") {
    if (isatty(STDIN_FILENO) == 1) {
      return complain(io, "--from -: standard input is a terminal; send the rows through a pipe or name a file", 2);
    }
    source.read = stdin;
    source.reader.emplace(stdin, "--from: standard input");
  } else {
    source.file = std::fopen(o.from->c_str(), "rb");
    if (source.file == nullptr) {
      return complain(io, "--from: cannot open " + quotedText(*o.from, kShownPathLength) + ": " + std::strerror(errno), 2);
    }
    source.read = source.file;
    source.reader.emplace(source.file, "--from: " + quotedText(*o.from, kShownPathLength));
  }
  source.seekable = regularFile(source.read);
  return 0;
}

// Copies the rows of the shards, in the order of the grid, from the input
// read once already: every line but the shard lines and the headers, as CSV
// or as JSON lines. False with the reason when a write or a read fails.
int printShards(const ExploreOptions& o, const ExplorerIo& io, RowSource& source, const ShardCheck& shards) {
  std::string header(kCsvHeader);
  header.pop_back();
  std::string rows = o.format == RowFormat::Csv ? kCsvHeader : "";
  std::string block;
  std::string pending;  // a line across two blocks
  std::FILE* again = source.seekable ? source.read : source.copy;
  std::uint64_t count = 0;
  const auto take = [&](std::string_view line) {
    if (line.starts_with(kShardLineStart) || line == header) return true;
    if (o.format == RowFormat::Csv) {
      rows.append(line);
    } else {
      std::string why;
      const std::optional<ReadRow> row = readRow(line, why);
      if (!row) return false;  // read once already, so never
      rows += summaryRow(RowFormat::Json, row->launch, row->summary);
    }
    rows += '\n';
    if (rows.size() >= kRowsPerWrite) {
      if (!io.rows->write(rows)) return false;
      rows.clear();
    }
    if (++count % kRowsPerPoll == 0) {
      if (io.poll) io.poll();
      if (stopSignal() != 0) return false;
    }
    return true;
  };
  const std::vector<ShardCheck::Part> parts = shards.inGridOrder();
  const auto failedTake = [&] {
    if (stopSignal() != 0) {
      io.rows->write(rows);  // whole rows only
      return stoppedStatus();
    }
    if (!io.rows->error().empty()) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
    return complain(io, "--from: the input changed while it was read", 2);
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
        return complain(io, std::string("--from: cannot read the input again: ") + std::strerror(errno), kFailure);
      }
      pending.clear();
      for (std::uint64_t left = part.end - part.begin; left > 0;) {
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kRowsPerWrite)));
        const std::size_t n = std::fread(block.data(), 1, block.size(), again);
        if (n == 0) {
          if (source.copy != nullptr) {
            return complain(io, "--from: the copy of the rows kept in a temporary file is short (is "
                                "the temporary folder full?)", kFailure);
          }
          return complain(io, "--from: the input changed while it was read", 2);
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
      io.rows->write(rows);  // whole rows only
      return stoppedStatus();
    }
  }
  if (!io.rows->write(rows)) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
  return 0;
}

// --from: the rows read back in place of a sweep. Every row is printed again
// when all rows are asked for (CSV as read, or JSON); the best throws and
// the map come from the rows as they would from the sweep that printed them.
// Rows of shards (each opened by its shard line) must be every shard of one
// grid, each once and whole: they are ranked in the grid's order and printed
// in it, whatever the order they come in. Every check that can refuse the
// rows runs before the first row is printed, but for a line that is not a row
// among rows printed as they come. `readGrid` gets the values seen, which
// the map is drawn over.
int readRows(const ExploreOptions& o, const ExplorerIo& io, bool allRows, std::optional<BestThrows>& best,
             std::optional<MapRecorder>& map, std::array<double, 4>& steps, Grid& readGrid) {
  RowSource source;
  if (const int status = openRows(o, io, source); status != 0) return status;
  RowReader& reader = *source.reader;

  ValuesSeen seen(o.map.has_value(), o.map ? static_cast<std::size_t>(kMostMapValues) : 2);
  std::vector<std::pair<FlightParameters, ThrowSummary>> mapped;
  // Plain rows without a map are printed as they come; shards and maps wait
  // for their checks.
  bool streaming = allRows && !o.map;
  std::string rows = streaming && o.format == RowFormat::Csv ? kCsvHeader : "";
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
      rows.clear();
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
  for (std::optional<ReadRow> row; (row = reader.next());) {
    std::uint64_t index = count;
    if (shards.active()) {
      std::string why;
      if (!shards.row(reader.lineNumber(), why)) return complain(io, reader.name() + ": " + why, 2);
      index = shards.gridIndex();
    }
    if (!seen.add(row->parameters)) {
      return complain(io, "--map: line " + std::to_string(reader.lineNumber()) + " brings a value beyond the " +
                              std::to_string(kMostMapValues) + " that a map takes along each side", 2);
    }
    if (o.map) {
      if (seen.varying().size() > 2) {
        return complain(io, "--map needs exactly two values that vary; line " + std::to_string(reader.lineNumber()) +
                                " brings a third", 2);
      }
      if (mapped.size() == kMostMapValues * kMostMapValues) {
        return complain(io, "--map: line " + std::to_string(reader.lineNumber()) + " is one row more than the " +
                                std::to_string(kMostMapValues * kMostMapValues) +
                                " cells of the largest map (are some rows there twice?)", 2);
      }
      mapped.emplace_back(row->parameters, row->summary);
    }
    if (best) best->offer(index, row->summary, row->parameters);
    if (streaming) {
      // A CSV row read is as the explorer writes it, to the byte.
      if (o.format == RowFormat::Csv) {
        rows.append(reader.lastLine());
      } else {
        rows += summaryRow(o.format, row->launch, row->summary);
      }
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
    if (streaming) io.rows->write(rows);  // whole rows only
    return stoppedStatus();
  }
  if (!reader.error().empty()) {
    if (streaming && count > 0) io.rows->write(rows);  // the rows before the line refused
    return complain(io, reader.error(), 2);
  }
  std::string why, warning;
  if (!shards.finish(reader.offset(), o.partial, why, warning)) return complain(io, reader.name() + ": " + why, 2);
  steps = firstSteps(io.gridGiven ? o.grid : seen.grid());
  if (o.map) {
    const std::size_t varying = seen.varying().size();
    if (varying != 2) {
      return complain(io, "--map needs exactly two values that vary among the rows read, not " +
                              std::to_string(varying), 2);
    }
  }
  if (!warning.empty()) io.message(warning);
  if (streaming) {
    if (!io.rows->write(rows)) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
  } else if (allRows && shards.active()) {
    if (const int status = printShards(o, io, source, shards); status != 0) return status;
  } else if (allRows) {
    // The rows of a map, in the order read, as they were written.
    if (o.format == RowFormat::Csv) rows = kCsvHeader;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
      rows += summaryRow(o.format, launchTexts(mapped[i].first), mapped[i].second);
      rows += '\n';
      if (rows.size() >= kRowsPerWrite || i + 1 == mapped.size()) {
        if (!io.rows->write(rows)) return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
        rows.clear();
      }
    }
    if (mapped.empty() && !io.rows->write(rows)) {
      return complain(io, "cannot write the output: " + io.rows->error(), kFailure);
    }
  }
  if (o.map) {
    // In grid order, as the sweep records them.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(mapped.size());
    for (std::size_t i = 0; i < mapped.size(); ++i) order.emplace_back(seen.index(mapped[i].first), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    readGrid = seen.grid();
    map.emplace(readGrid, o.metric);
    for (const auto& [index, i] : order) map->record(index, mapped[i].second);
  }
  return 0;
}

}  // namespace

std::size_t bestKept(const ExploreOptions& o) {
  if (!o.best) return 0;
  const auto rows = static_cast<std::size_t>(*o.best);
  return o.refine ? rows * kRefineStartsPerRow + kRefineSpareStarts : rows;
}

int runExplorer(const ExploreOptions& o) {
  RowOutput out;
  ExplorerIo io;
  io.rows = &out;
  // A reader that went away (`| head`) stops the run as any failed write
  // does, and then ends the tool as it ends cat: without a word.
  const auto quiet = [&out] { return readerGone(out.errorNumber()); };
  io.message = [&quiet](const std::string& line) {
    if (!quiet()) std::fprintf(stderr, "boomerang-explore: %s\n", line.c_str());
  };
  io.progressBar = true;
  const int status = runExplorer(o, io);
  if (quiet()) endByClosedPipe();
  return status;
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
  const bool allRows = !o.best && o.printRows;
  // Rows read back get their header once the first line has been read. A
  // shard's CSV begins with its shard line (ShardCheck.h).
  if (allRows && o.format == RowFormat::Csv && !o.from) {
    std::string header = rowsHeader(o);
    if (o.shard && !io.slice) {
      header.insert(0, shardLineText(ShardLine{grid.fingerprint(), grid.size(), *o.shard,
                                               shardSlice(grid.size(), *o.shard).count}));
    }
    if (!out.write(header)) return complain(io, "cannot write the output: " + out.error(), kFailure);
  }
  // With --refine, more starts than rows, for the places of starts that end
  // on a throw already found.
  std::optional<BestThrows> best;
  if (o.best) best.emplace(bestKept(o), o.metric);
  std::optional<MapRecorder> map;
  std::array<double, 4> steps{};
  Grid readGrid;

  if (o.from) {
    if (const int status = readRows(o, io, allRows, best, map, steps, readGrid); status != 0) return status;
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
      settings.kernel = [kernel = settings.kernel, metric = o.metric](const Grid& g, std::uint64_t first,
                                                                      std::uint64_t end, const SweepSettings& s,
                                                                      SweepChunk& chunk) {
        const bool done = kernel(g, first, end, s, chunk);
        for (ThrowSummary& summary : chunk.summaries) roundRankedFigure(summary, metric);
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
            if (best) best->offer(chunk.first + i, chunk.summaries[i]);
            if (map) map->record(chunk.first + i, chunk.summaries[i]);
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
    std::vector<RankedThrow> ranked;
    for (const RankedStart& start : best->bestFirst()) {
      // Rows read back bring their launch values; the grid gives a sweep's.
      const FlightParameters parameters = start.parameters ? *start.parameters : grid.at(start.index);
      ranked.push_back({parameters, start.summary, start.score});
    }
    if (o.refine) {
      ranked = refineDistinct(ranked, static_cast<std::size_t>(*o.best), steps, o.jobs, o.metric, o.kernel);
    }
    if (stopSignal() != 0) return stoppedStatus();
    if (ranked.empty()) complain(io, nothingRanked(o.metric), 0);
    std::string rows = rowsHeader(o);
    for (const RankedThrow& r : ranked) {
      const LaunchTexts texts = o.refine ? menuTexts(r.parameters) : launchTexts(r.parameters);
      appendThrowRow(rows, o, texts, r.parameters, r.summary);
      if (o.plot) plotThrows.push_back(plotted(r.parameters, menuTexts(r.parameters)));
    }
    if (o.printRows && !out.write(rows)) return complain(io, "cannot write the output: " + out.error(), kFailure);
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
