// The flight model for Python: one throw with every state as float32 arrays,
// and grids of throws as the explorer flies them, column by column. The
// tools' own readers and formatters do the work, so a value read here, a
// flight and a row are the same as the command line's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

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

// A value from Python as the tools read it: text as it stands, a number as
// the shortest decimal that Python writes for it.
std::string decimalText(const py::handle& value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value)) throw py::type_error("a launch value is a number, not a bool");
  if (py::isinstance<py::int_>(value)) return py::str(value).cast<std::string>();
  if (PyNumber_Check(value.ptr()) == 0) {
    throw py::type_error("a launch value is a number or a decimal string, not " +
                         py::type::of(value).attr("__name__").cast<std::string>());
  }
  const auto number = py::reinterpret_steal<py::object>(PyNumber_Float(value.ptr()));
  if (!number) throw py::error_already_set();
  return py::repr(number).cast<std::string>();
}

// Python's repr of a value, cut short with "..." past 40 characters.
std::string shownValue(const py::handle& value) {
  std::string text = py::repr(value).cast<std::string>();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string cutShort(const std::string& text) {
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

double single(const py::handle& value) {
  const std::string text = decimalText(value);
  if (!isDecimal(text)) throw py::value_error("value=" + shownValue(value) + " is not a number");
  const std::optional<Single> read = readDecimal(text);
  if (!read) throw py::value_error("value=" + shownValue(value) + " is beyond the single-precision range");
  return read->toDouble();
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

FlightParameters readParameters(const py::dict& values) {
  FlightParameters parameters;
  for (const auto& [field, keyword] : kKeywords) {
    if (!values.contains(field)) continue;
    const LaunchValue& option = launchValueOf(field);
    const py::handle value = values[field];
    const std::string text = decimalText(value);
    if (const std::string problem = valueProblem(option, text); !problem.empty()) {
      throw py::value_error(std::string(keyword) + "=" + shownValue(value) + " " + problem);
    }
    parameters.*(option.member) = *readDecimal(text);
  }
  return parameters;
}

PlotMode readMode(const std::string& mode) {
  if (mode == "perspective") return PlotMode::Perspective;
  if (mode == "four-view" || mode == "fourview" || mode == "four_view") return PlotMode::FourView;
  throw py::value_error("mode=" + shownValue(py::str(mode)) + " is not a plot mode, expected 'perspective' or 'four-view'");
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
py::dict fly(const py::dict& values, const std::string& mode) {
  const FlightParameters parameters = readParameters(values);
  const PlotMode plotMode = readMode(mode);
  std::vector<FlightState> path;
  ThrowSummary summary;
  {
    py::gil_scoped_release release;
    summary = flyThrow(parameters, plotMode, &path);
  }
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
  words.insert(words.end(), arguments.begin(), arguments.end());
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

// The columns that hold words rather than numbers.
bool isTextColumn(std::string_view name) { return name == "outcome" || name == "fault"; }

// Splits the CSV rows into columns: text for the outcome and the fault,
// float64 for every number, NaN where a field is empty.
py::dict rowColumns(const std::string& rows, std::uint64_t count) {
  std::string_view header(kCsvHeader);
  header.remove_suffix(1);
  std::vector<std::string> names;
  for (std::size_t at = 0; at <= header.size();) {
    const std::size_t comma = std::min(header.find(',', at), header.size());
    names.emplace_back(header.substr(at, comma - at));
    at = comma + 1;
  }
  std::vector<py::array_t<double>> numbers;
  std::vector<std::vector<std::string>> texts(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) numbers.emplace_back(static_cast<py::ssize_t>(count));
  std::size_t at = 0;
  for (std::uint64_t row = 0; row < count; ++row) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::size_t end = rows.find(i + 1 == names.size() ? '\n' : ',', at);
      const std::string field = rows.substr(at, end - at);
      at = end + 1;
      if (isTextColumn(names[i])) {
        texts[i].push_back(field);
      } else {
        numbers[i].mutable_at(static_cast<py::ssize_t>(row)) =
            field.empty() ? std::nan("") : std::strtod(field.c_str(), nullptr);
      }
    }
  }
  py::dict columns;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (isTextColumn(names[i])) {
      columns[names[i].c_str()] = py::cast(texts[i]);
    } else {
      columns[names[i].c_str()] = numbers[i];
    }
  }
  return columns;
}

// The explorer's own run on throws first .. first + count of the grid, or on
// `rows` (the explorer's CSV, as --from reads it, the grid giving --refine
// its steps), without the GIL: its CSV, all rows or the best ones (refined)
// exactly as --best and --refine print them; with `starts`, the throws that
// --best keeps to rank and refine from, unrefined. Ctrl-C stops it with
// KeyboardInterrupt; what the explorer refuses raises ValueError.
std::string explore(const std::vector<std::string>& arguments, const ExplicitAxes& axes, std::uint64_t first,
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
  RowString out;
  std::string complaint;
  bool interrupted = false;
  ExplorerIo io;
  io.rows = &out;
  io.message = [&](const std::string& line) { complaint = line; };
  io.poll = [&] {
    if (interrupted) return;
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
      interrupted = true;
      requestStop(SIGINT);
    }
  };
  io.slice = GridSlice{first, count};
  if (rows) {
    options.from = "-";
    io.fromText = *rows;
    io.gridGiven = true;
  }
  int status = 0;
  {
    py::gil_scoped_release release;
    status = runExplorer(options, io);
  }
  clearStopRequest();
  if (interrupted) throw py::error_already_set();
  if (status != 0) throw py::value_error(complaint.empty() ? "the explorer's run failed" : complaint);
  return std::move(out.text);
}

// The explorer's CSV, header and rows, as columns.
py::dict csvColumns(const std::string& text) {
  const std::size_t header = text.find('\n');
  if (header == std::string::npos || std::string_view(text).substr(0, header + 1) != kCsvHeader) {
    throw py::value_error("not the explorer's CSV");
  }
  const std::string rows = text.substr(header + 1);
  return rowColumns(rows, static_cast<std::uint64_t>(std::count(rows.begin(), rows.end(), '\n')));
}

}  // namespace
}  // namespace boomerang

PYBIND11_MODULE(_core, m) {
  using namespace boomerang;
  m.doc() = "The exact flight model of boomerang, for the boomerang package.";
  m.def("single", &single, py::arg("value"),
        "The nearest single-precision value to a decimal (a string as it stands, a number as Python writes it).");
  m.def("fly", &fly, py::arg("values"), py::arg("mode"), "One throw: columns, summary JSON, fault.");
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
        "The explorer's CSV for throws first .. first + count of its grid, or for the rows given.");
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
