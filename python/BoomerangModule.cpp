// The flight model for Python: one throw with every state as float32 arrays,
// and grids of throws as the explorer flies them, column by column. The
// tools' own readers and formatters do the work, so a value read here, a
// flight and a row are the same as the command line's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"
#include "host/common/LaunchValue.h"
#include "tools/explore/DecimalRange.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"
#include "tools/explore/ThrowRow.h"

namespace py = pybind11;

namespace boomerang {
namespace {

std::string cutShort(const std::string& text) {
  if (text.size() <= 40) return text;
  return std::string(std::string_view(text).substr(0, 37)).append("...");
}

// A decimal (the package has read the Python value into one) as a single:
// the value, or why it is none ("is not a number").
py::object single(const std::string& text) {
  if (!isDecimal(text)) return py::str("is not a number");
  const std::optional<Single> read = readDecimal(text);
  if (!read) return py::str("is beyond the single-precision range");
  return py::float_(read->toDouble());
}

// Whether the interpreter is shutting down: a thread that takes the GIL back
// then is ended on the spot.
bool finalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

// Runs `work` without the GIL and takes it back after, never in a
// destructor. Once the interpreter is shutting down, taking it back would end
// the thread with an unwinding that aborts the process as it passes C++
// (a daemon thread's sweep or flight as the program leaves): such a thread,
// its work done, waits for the process to end instead, touching nothing.
template <typename Work>
auto withoutGil(Work&& work) {
  PyThreadState* const state = PyEval_SaveThread();
  const auto retake = [state] {
    if (finalizing()) {
      for (;;) pause();
    }
    PyEval_RestoreThread(state);
  };
  try {
    auto result = work();
    retake();
    return result;
  } catch (...) {
    retake();
    throw;
  }
}

const LaunchValue& launchValueOf(const std::string& field) {
  for (const LaunchValue& value : kLaunchValues) {
    if (value.field == field) return value;
  }
  throw py::value_error("no launch value " + field);
}

// The range of a launch value as Python's messages give it: "0 to 50".
std::string pythonRange(const LaunchValue& value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", value.lowest.toDouble(), value.highest.toDouble());
  return text;
}

// What is wrong with `text` as the launch value `field`, to follow the
// keyword and its value in a message ("is out of range 0 to 50"); empty
// when it is a value of the range.
std::string valueProblem(const LaunchValue& value, const std::string& text) {
  if (!isDecimal(text)) return "is not a number, expected " + pythonRange(value);
  const std::optional<Single> read = readDecimal(text);
  if (!read || !inRange(value, *read)) return "is out of range " + pythonRange(value);
  return {};
}

// The keyword arguments of fly(), by field.
constexpr std::pair<const char*, const char*> kKeywords[] = {
    {"velocity", "velocity"}, {"aim", "aim"}, {"tilt", "tilt"}, {"layDown", "lay_down"}, {"viewAngle", "view_angle"}};

// The launch values as decimal texts by field, checked by the package.
FlightParameters readParameters(const std::map<std::string, std::string>& texts) {
  FlightParameters parameters;
  for (const auto& [field, keyword] : kKeywords) {
    const auto text = texts.find(field);
    if (text == texts.end()) continue;
    const LaunchValue& option = launchValueOf(field);
    if (const std::string problem = valueProblem(option, text->second); !problem.empty()) {
      throw py::value_error(std::string(keyword) + "=" + cutShort(text->second) + " " + problem);
    }
    parameters.*(option.member) = *readDecimal(text->second);
  }
  return parameters;
}

PlotMode readMode(const std::string& mode) {
  if (mode == "perspective") return PlotMode::Perspective;
  if (mode == "four-view" || mode == "fourview" || mode == "four_view") return PlotMode::FourView;
  throw py::value_error("mode=" + py::repr(py::str(mode)).cast<std::string>() + " is not a plot mode, expected 'perspective' or 'four-view'");
}

// The first value of `texts` that is not a value of the launch value
// `field`: its place and what is wrong with it; None when all are.
py::object axisProblem(const std::string& field, const std::vector<std::string>& texts) {
  const LaunchValue& value = launchValueOf(field);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (std::string problem = valueProblem(value, texts[i]); !problem.empty()) {
      return py::make_tuple(i, problem);
    }
  }
  return py::none();
}

// What is wrong with the range text for the launch value `field`, as the
// explorer reads it, without the option's name; None when it is a range.
py::object rangeProblem(const std::string& field, const std::string& text) {
  const RangeReading reading = readRange(launchValueOf(field), text, kMostAxisValues);
  if (reading.range) return py::none();
  return py::str(reading.reason);
}

// The throws of a grid of ranges (by field) and values given one by one, and
// that count in words; Python checks it against the most of one sweep.
py::tuple gridCount(const std::map<std::string, std::string>& ranges,
                    const std::map<std::string, std::vector<std::string>>& axes) {
  Grid grid;
  const FlightParameters defaults;
  for (std::size_t i = 0; i < std::size(kThrowValues); ++i) {
    const LaunchValue& value = kThrowValues[i];
    const std::string field(value.field);
    grid.axes[i] = {defaults.*value.member};
    if (const auto range = ranges.find(field); range != ranges.end()) {
      const RangeReading reading = readRange(value, range->second, kMostAxisValues);
      if (!reading.range) throw py::value_error(reading.reason);
      grid.axes[i] = reading.range->values;
    } else if (const auto given = axes.find(field); given != axes.end()) {
      grid.axes[i].clear();
      for (const std::string& text : given->second) {
        if (!valueProblem(value, text).empty()) throw py::value_error(cutShort(text) + " " + valueProblem(value, text));
        grid.axes[i].push_back(*readDecimal(text));
      }
    }
  }
  return py::make_tuple(grid.size(), grid.countText());
}

// One flight: the states as columns, the summary as the trace tool's JSON.
py::dict fly(const std::map<std::string, std::string>& values, const std::string& mode) {
  const FlightParameters parameters = readParameters(values);
  const PlotMode plotMode = readMode(mode);
  std::vector<FlightState> path;
  const ThrowSummary summary = withoutGil([&] { return flyThrow(parameters, plotMode, &path); });
  const auto count = static_cast<py::ssize_t>(path.size());
  py::dict columns;
  py::array_t<std::int32_t> steps(count);
  py::array_t<float> time(count);
  for (py::ssize_t i = 0; i < count; ++i) {
    steps.mutable_at(i) = static_cast<std::int32_t>(i);
    time.mutable_at(i) = static_cast<float>(static_cast<double>(i) / 10);
  }
  columns["step"] = steps;
  columns["time"] = time;
  // The trace tool's columns, in its order.
  for (const StateField<Single>& field : kStateFields) {
    if (!field.traced()) continue;
    py::array_t<float> column(count);
    for (py::ssize_t i = 0; i < count; ++i) {
      column.mutable_at(i) = static_cast<float>((path[static_cast<std::size_t>(i)].*field.member).toDouble());
    }
    columns[py::str(field.name.data(), field.name.size())] = column;
  }
  py::dict result;
  result["columns"] = columns;
  result["summary"] = summaryRow(RowFormat::Json, launchTexts(parameters), summary);
  if (summary.fault && !path.empty()) {
    // The failing step again, for where in it the fault came.
    FlightState state = path.back();
    FaultSite site = FaultSite::Convert;
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      site = fault.site;
    }
    const auto code = static_cast<std::uint32_t>(site);
    char address[16];
    std::snprintf(address, sizeof address, "%04X:%04X", (code >> 16) & 0xFFFFU, code & 0xFFFFU);
    result["fault"] = py::make_tuple(std::string(faultMessage(*summary.fault)), std::string(address), summary.steps + 1);
  } else {
    result["fault"] = py::none();
  }
  return result;
}

// The explorer's own reading of a command line, for the grid and its checks.
// `axes` gives the values of an axis one by one (velocity, aim, tilt, lay
// down by field name), each read as a launch value.
using ExplicitAxes = std::map<std::string, std::vector<std::string>>;

ExploreOptions readExploreArguments(const std::vector<std::string>& arguments, const ExplicitAxes& axes) {
  std::vector<std::string> words{"boomerang-explore"};
  for (const std::string& argument : arguments) {
    // A word of a command line ends at a NUL: one inside would cut it short.
    if (argument.find('\0') != std::string::npos) throw py::value_error(cutShort(argument) + " holds a NUL");
    words.push_back(argument);
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  OptionsReading reading = parseExploreOptions(static_cast<int>(words.size()), argv.data());
  if (!reading.error.empty()) throw py::value_error(reading.error);
  for (std::size_t axis = 0; axis < std::size(kThrowValues); ++axis) {
    const auto given = axes.find(std::string(kThrowValues[axis].field));
    if (given == axes.end()) continue;
    std::vector<Single> values;
    for (const std::string& text : given->second) {
      std::string error;
      const std::optional<Single> read = readLaunchValue(kThrowValues[axis], text, error);
      if (!read) throw py::value_error(error);
      values.push_back(*read);
    }
    if (values.empty()) throw py::value_error(std::string(kThrowValues[axis].option) + ": no values");
    reading.options.grid.axes[axis] = std::move(values);
    reading.options.given[axis] = true;
  }
  // Axes given value by value are past the option reader's check of the size.
  if (reading.options.grid.size() > kMostThrows) {
    throw py::value_error("the grid has " + reading.options.grid.countText() + " throws, more than the " +
                          std::to_string(kMostThrows) + " of one run");
  }
  return reading.options;
}

std::uint64_t gridSize(const std::vector<std::string>& arguments, const ExplicitAxes& axes) {
  return readExploreArguments(arguments, axes).grid.size();
}

// The explorer's CSV read into columns as its rows come, block by block,
// without the GIL: each column in the form the table keeps (float64 for the
// numbers, NaN where a field is empty; int64 for the counts; for the outcome
// and the fault the place of the word among OUTCOMES and FAULTS, -1 for an
// empty fault), so that a sweep costs its table and the rows in flight, never
// the text of all its rows.
class ColumnSink final : public RowSink {
 public:
  // Room for `rows` rows; more are taken too.
  explicit ColumnSink(std::uint64_t rows) {
    std::string_view header(kCsvHeader);
    header.remove_suffix(1);
    for (std::size_t at = 0; at <= header.size();) {
      const std::size_t comma = std::min(header.find(',', at), header.size());
      Column column;
      column.name = header.substr(at, comma - at);
      if (column.name == "outcome") {
        column.kind = Kind::Outcome;
        column.words = {std::string(outcomeName(ThrowSummary::Outcome::Landed)),
                        std::string(outcomeName(ThrowSummary::Outcome::Failed)),
                        std::string(outcomeName(ThrowSummary::Outcome::Unfinished))};
      } else if (column.name == "fault") {
        column.kind = Kind::Fault;
        column.words = {std::string(faultMessage(FaultKind::DivisionByZero)),
                        std::string(faultMessage(FaultKind::Overflow)),
                        std::string(faultMessage(FaultKind::IllegalFunctionCall))};
      } else if (column.name == "steps" || column.name == "flips" ||
                 std::string_view(column.name).ends_with("Step")) {
        column.kind = Kind::Count;
      }
      columns_.push_back(std::move(column));
      at = comma + 1;
    }
    for (Column& column : columns_) {
      if (column.kind == Kind::Number) column.numbers.reserve(rows);
      if (column.kind == Kind::Count) column.counts.reserve(rows);
      if (column.kind == Kind::Outcome || column.kind == Kind::Fault) column.codes.reserve(rows);
    }
  }

  bool write(std::string_view text) override {
    if (!error_.empty()) return false;
    if (!carried_.empty()) {
      // The end of a line cut between two writes.
      const std::size_t end = text.find('\n');
      carried_.append(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
      if (end == std::string_view::npos) return true;
      text.remove_prefix(end + 1);
      const std::string line = std::move(carried_);
      carried_.clear();
      if (!readLines(line)) return false;
    }
    const std::size_t last = text.rfind('\n');
    const std::string_view whole = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    carried_.assign(text.substr(whole.size()));
    return readLines(whole);
  }

  // Whether every line came whole.
  bool finished() {
    if (!carried_.empty() && error_.empty()) error_ = "not the explorer's CSV: the last line has no end";
    return error_.empty();
  }

  // The columns by name, with the GIL; the sink's memory goes to the arrays.
  py::dict columns() {
    py::dict result;
    for (Column& column : columns_) {
      py::object array;
      if (column.kind == Kind::Number) {
        array = handOver(std::move(column.numbers));
      } else if (column.kind == Kind::Count) {
        if (!column.anyMissing) {
          array = handOver(std::move(column.counts));
        } else {
          // A count left out: the column as float64, NaN there.
          std::vector<double> numbers(column.counts.begin(), column.counts.end());
          for (std::size_t i = 0; i < column.missing.size(); ++i) {
            if (column.missing[i] != 0) numbers[i] = std::nan("");
          }
          array = handOver(std::move(numbers));
        }
      } else {
        array = handOver(std::move(column.codes));
      }
      result[py::str(column.name)] = array;
    }
    return result;
  }

  std::uint64_t rows() const { return rows_; }

 private:
  enum class Kind { Number, Count, Outcome, Fault };
  struct Column {
    std::string name;
    Kind kind = Kind::Number;
    std::vector<std::string> words;
    std::vector<double> numbers;
    std::vector<std::int64_t> counts;
    bool anyMissing = false;
    std::vector<std::uint8_t> missing;  // per row once a count is left out
    std::vector<std::int8_t> codes;
  };

  template <typename T>
  static py::array_t<T> handOver(std::vector<T>&& values) {
    values.shrink_to_fit();
    auto* owned = new std::vector<T>(std::move(values));
    const py::capsule owner(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(static_cast<py::ssize_t>(owned->size()), owned->data(), owner);
  }

  bool fail(const std::string& why) {
    error_ = "not the explorer's CSV: " + why;
    return false;
  }

  bool readLines(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string_view line = text.substr(at, end - at);
      at = end + 1;
      if (!headerRead_) {
        if (std::string(line) + '\n' != kCsvHeader) return fail("the first line is not its header");
        headerRead_ = true;
        continue;
      }
      if (!readRow(line)) return false;
    }
    return true;
  }

  bool readRow(std::string_view line) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const bool last = i + 1 == columns_.size();
      const std::size_t comma = last ? line.size() : line.find(',', at);
      if (comma == std::string_view::npos || (last && line.find(',', at) != std::string_view::npos)) {
        return fail("row " + std::to_string(rows_ + 1) + " has not " + std::to_string(columns_.size()) + " fields");
      }
      const std::string_view field = line.substr(at, comma - at);
      at = comma + 1;
      Column& column = columns_[i];
      if (column.kind == Kind::Outcome || column.kind == Kind::Fault) {
        std::int8_t code = -1;
        for (std::size_t w = 0; w < column.words.size(); ++w) {
          if (field == column.words[w]) code = static_cast<std::int8_t>(w);
        }
        if (code < 0 && (column.kind == Kind::Outcome || !field.empty())) {
          return fail("row " + std::to_string(rows_ + 1) + " has " + column.name + " \"" + cutShort(std::string(field)) +
                      "\"");
        }
        column.codes.push_back(code);
        continue;
      }
      double value = std::nan("");
      if (!field.empty()) {
        const auto [end, problem] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (problem != std::errc() || end != field.data() + field.size()) {
          return fail("row " + std::to_string(rows_ + 1) + " has " + column.name + " \"" +
                      cutShort(std::string(field)) + "\"");
        }
      }
      if (column.kind == Kind::Number) {
        column.numbers.push_back(value);
      } else {
        if (!field.empty() && !(std::fabs(value) < 9.0e15 && value == std::trunc(value))) {
          return fail("row " + std::to_string(rows_ + 1) + " has " + column.name + " \"" +
                      cutShort(std::string(field)) + "\", not a whole number");
        }
        if (field.empty() && !column.anyMissing) {
          column.anyMissing = true;
          column.missing.assign(column.counts.size(), 0);
        }
        if (column.anyMissing) column.missing.push_back(field.empty() ? 1 : 0);
        column.counts.push_back(field.empty() ? 0 : static_cast<std::int64_t>(value));
      }
    }
    ++rows_;
    return true;
  }

  std::vector<Column> columns_;
  std::string carried_;
  bool headerRead_ = false;
  std::uint64_t rows_ = 0;
};

// The explorer's own run on throws first .. first + count of the grid, or on
// `rows` (the explorer's CSV, as --from reads it, the grid giving --refine
// its steps), without the GIL: its rows, all of them or the best ones
// (refined) exactly as --best and --refine print them, as columns; with
// `starts`, as the CSV of the throws that --best keeps to rank and refine
// from, unrefined. A stop request (Ctrl-C, which only the main thread sees)
// stops this run alone with KeyboardInterrupt; what the explorer refuses
// raises ValueError.
py::object explore(const std::vector<std::string>& arguments, const ExplicitAxes& axes, std::uint64_t first,
                   std::uint64_t count, int jobs, const std::optional<std::string>& rows, bool starts) {
  ExploreOptions options = readExploreArguments(arguments, axes);
  if (starts && options.best) {
    // The throws that --best (and --refine) rank from, as unrefined rows.
    options.best = static_cast<int>(bestKept(options));
    options.refine = false;
  }
  if (jobs > 0) options.jobs = jobs;
  const std::uint64_t size = options.grid.size();
  first = std::min(first, size);
  count = std::min(count, size - first);
  std::uint64_t expected = count;
  if (options.best) {
    expected = std::min<std::uint64_t>(expected, static_cast<std::uint64_t>(*options.best));
  } else if (rows) {
    expected = static_cast<std::uint64_t>(std::count(rows->begin(), rows->end(), '\n'));
  }
  RowString text;
  ColumnSink columns(starts ? 0 : expected);
  std::string complaint;
  StopFlag stop{0};
  bool interrupted = false;
  ExplorerIo io;
  io.rows = starts ? static_cast<RowSink*>(&text) : &columns;
  io.message = [&](const std::string& line) { complaint = line; };
  io.poll = [&] {
    if (stop.load() != 0) return;
    if (finalizing()) {
      // This thread cannot take the GIL again: the run ends, and its thread waits for the process to end.
      stop.store(SIGINT);
      return;
    }
    py::gil_scoped_acquire acquire;
    // Signals reach only the main thread: a sweep on another thread never stops here.
    if (PyErr_CheckSignals() != 0) {
      interrupted = true;
      stop.store(SIGINT);
    }
  };
  io.slice = GridSlice{first, count};
  if (rows) {
    options.from = "-";
    io.fromText = *rows;
    io.gridGiven = true;
  }
  const int status = withoutGil([&] {
    const StopScope scope(&stop);
    return runExplorer(options, io);
  });
  if (interrupted) throw py::error_already_set();
  if (status != 0) {
    if (complaint.empty() && !columns.error().empty()) complaint = columns.error();
    throw py::value_error(complaint.empty() ? "the explorer's run failed" : complaint);
  }
  if (starts) return py::str(text.text);
  if (!columns.finished()) throw py::value_error(columns.error());
  return columns.columns();
}

// The explorer's CSV, header and rows, as columns.
py::dict csvColumns(const std::string& text) {
  ColumnSink columns(static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')));
  if (text.empty()) throw py::value_error("not the explorer's CSV: it is empty");
  if (!columns.write(text) || !columns.finished()) throw py::value_error(columns.error());
  return columns.columns();
}

}  // namespace
}  // namespace boomerang

PYBIND11_MODULE(_core, m) {
  using namespace boomerang;
  m.doc() = "The exact flight model of boomerang, for the boomerang package.";
  m.def("single", &single, py::arg("text"),
        "The nearest single-precision value to a decimal, or why there is none.");
  m.def("fly", &fly, py::arg("texts"), py::arg("mode"), "One throw of the launch values' texts: columns, summary JSON, fault.");
  m.def("grid_size", &gridSize, py::arg("arguments"), py::arg("axes"), "The number of throws of the explorer's grid.");
  m.def("axis_problem", &axisProblem, py::arg("field"), py::arg("texts"),
        "The first value that is not one of the launch value's, and why: (index, problem), or None.");
  m.def("range_problem", &rangeProblem, py::arg("field"), py::arg("text"),
        "Why the text is not a range of the launch value's, or None.");
  m.def("grid_count", &gridCount, py::arg("ranges"), py::arg("axes"),
        "The throws of the grid, and that count in words.");
  m.attr("MOST_THROWS") = kMostThrows;
  m.attr("__version__") = BOOMERANG_VERSION;
  m.def("explore", &explore, py::arg("arguments"), py::arg("axes"), py::arg("first"), py::arg("count"),
        py::arg("jobs") = 0, py::arg("rows") = py::none(), py::arg("starts") = false,
        "The explorer's rows as columns for throws first .. first + count of its grid, or for the rows given; "
        "with starts, the CSV of the throws --best ranks from.");
  m.def("csv_columns", &csvColumns, py::arg("text"), "The explorer's CSV as columns.");
  py::list fields;
  for (const StateField<Single>& field : kStateFields) {
    if (field.traced()) fields.append(py::str(field.name.data(), field.name.size()));
  }
  m.attr("STATE_FIELDS") = fields;
  m.attr("CSV_HEADER") = std::string(kCsvHeader);
  m.attr("TEXT_COLUMNS") = py::make_tuple("outcome", "fault");
  m.attr("OUTCOMES") = py::make_tuple(std::string(outcomeName(ThrowSummary::Outcome::Landed)),
                                      std::string(outcomeName(ThrowSummary::Outcome::Failed)),
                                      std::string(outcomeName(ThrowSummary::Outcome::Unfinished)));
  m.attr("FAULTS") = py::make_tuple(std::string(faultMessage(FaultKind::DivisionByZero)),
                                    std::string(faultMessage(FaultKind::Overflow)),
                                    std::string(faultMessage(FaultKind::IllegalFunctionCall)));
}
