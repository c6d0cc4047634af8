// The flight model for Python: one throw with every state as float32 arrays,
// and grids of throws as the explorer flies them, column by column, the
// columns filled by the explorer's engine. The tools' own readers do the
// reading, so a value read here, a flight and a row are the same as the
// command line's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "flight/ThrowSummary.h"
#include "formats/SummaryFormat.h"
#include "host/common/LaunchValue.h"
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
#include "host/common/PngFile.h"
#include "host/common/StudyPainter.h"
#endif
#include "study/DrawListText.h"
#include "study/StudyRequest.h"
#include "study/StudyScene.h"
#include "tools/explore/Columns.h"
#include "tools/explore/DecimalRange.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Ranking.h"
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

// A throw as the study view keeps it, with what it was built from (the
// plot mode, the states and the fault), so that a pickled Flight builds the
// same throw again without flying it.
struct StudyThrow {
  StudyFlight flight;
  PlotMode mode = PlotMode::Perspective;
  std::optional<FaultKind> fault;
};

StudyThrow studyThrow(const FlightParameters& parameters, PlotMode mode, const std::vector<FlightState>& states,
                      std::optional<FaultKind> fault) {
  return {recordedStudyFlight(parameters, mode, states, fault), mode, fault};
}

// (the five launch values, the plot mode, every state's fields as doubles
// one after the other, the fault or -1).
py::tuple studyThrowState(const StudyThrow& thrown) {
  py::list launch;
  for (const LaunchValue& value : kLaunchValues) launch.append(((thrown.flight.parameters).*(value.member)).toDouble());
  std::vector<double> fields;
  fields.reserve(thrown.flight.states.size() * kStateFieldCount);
  for (const FlightState& state : thrown.flight.states) {
    for (const StateField<Single>& field : kStateFields) fields.push_back((state.*field.member).toDouble());
  }
  const py::bytes packed(reinterpret_cast<const char*>(fields.data()), fields.size() * sizeof(double));
  return py::make_tuple(py::tuple(launch), static_cast<int>(thrown.mode), packed,
                        thrown.fault ? static_cast<int>(*thrown.fault) : -1);
}

StudyThrow studyThrowOfState(const py::tuple& saved) {
  if (saved.size() != 4) throw py::value_error("not a pickled throw");
  const auto launch = saved[0].cast<std::vector<double>>();
  const std::string packed = saved[2].cast<std::string>();
  if (launch.size() != kLaunchValues.size() || packed.size() % (kStateFieldCount * sizeof(double)) != 0) {
    throw py::value_error("not a pickled throw");
  }
  FlightParameters parameters;
  std::vector<double> fields(packed.size() / sizeof(double));
  std::memcpy(fields.data(), packed.data(), packed.size());
  std::vector<FlightState> states(fields.size() / kStateFieldCount);
  try {
    for (std::size_t i = 0; i < launch.size(); ++i) parameters.*(kLaunchValues[i].member) = Single::fromDouble(launch[i]);
    for (std::size_t i = 0; i < states.size(); ++i) {
      for (std::size_t f = 0; f < kStateFieldCount; ++f) {
        states[i].*(kStateFields[f].member) = Single::fromDouble(fields[i * kStateFieldCount + f]);
      }
    }
  } catch (const Fault&) {
    throw py::value_error("not a pickled throw: a value beyond single precision");
  }
  const int mode = saved[1].cast<int>();
  const int fault = saved[3].cast<int>();
  return studyThrow(parameters, mode == static_cast<int>(PlotMode::FourView) ? PlotMode::FourView : PlotMode::Perspective,
                    states, fault < 0 ? std::nullopt : std::optional<FaultKind>(static_cast<FaultKind>(fault)));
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
  // The throw as the session's study view keeps it, from the same states.
  result["study"] = studyThrow(parameters, plotMode, path, summary.fault);
  if (summary.fault) {
    const auto code = static_cast<std::uint32_t>(summary.faultSite);
    char address[16];
    std::snprintf(address, sizeof address, "%04X:%04X", (code >> 16) & 0xFFFFU, code & 0xFFFFU);
    result["fault"] = py::make_tuple(std::string(faultMessage(*summary.fault)), std::string(address), summary.steps + 1);
  } else {
    result["fault"] = py::none();
  }
  return result;
}

// The explorer's options as Python gives them: the grid's ranges (by field,
// as the explorer's range texts) and its values given one by one (by field,
// decimal texts), checked by the package already; jobs (0: every core),
// best, metric and refine.
ExploreOptions readOptions(const std::map<std::string, std::string>& ranges,
                           const std::map<std::string, std::vector<std::string>>& axes, int jobs,
                           std::optional<int> best, const std::optional<std::string>& metric, bool refine) {
  ExploreOptions options;
  const FlightParameters defaults;
  for (std::size_t i = 0; i < std::size(kThrowValues); ++i) {
    const LaunchValue& value = kThrowValues[i];
    const std::string field(value.field);
    options.grid.axes[i] = {defaults.*value.member};
    if (const auto range = ranges.find(field); range != ranges.end()) {
      const RangeReading reading = readRange(value, range->second, kMostAxisValues);
      if (!reading.range) throw py::value_error(reading.reason);
      options.grid.axes[i] = reading.range->values;
      options.given[i] = true;
    } else if (const auto given = axes.find(field); given != axes.end()) {
      std::vector<Single> values;
      for (const std::string& text : given->second) {
        std::string error;
        const std::optional<Single> read = readLaunchValue(value, text, error);
        if (!read) throw py::value_error(error);
        values.push_back(*read);
      }
      if (values.empty()) throw py::value_error(std::string(value.option) + ": no values");
      options.grid.axes[i] = std::move(values);
      options.given[i] = true;
    }
  }
  if (options.grid.size() > kMostThrows) {
    throw py::value_error("the grid has " + options.grid.countText() + " throws, more than the " +
                          std::to_string(kMostThrows) + " of one run");
  }
  // Above the cores there are, the sweep flies on as many threads as cores.
  options.jobs = jobs > 0 ? std::min(jobs, kMostJobs) : kMostJobs;
  if (best) options.best = std::clamp(*best, 1, kMostBest);
  if (metric) {
    const auto named = std::find_if(std::begin(kMetrics), std::end(kMetrics),
                                    [&](Metric m) { return metricName(m) == *metric; });
    if (named == std::end(kMetrics)) throw py::value_error("no metric " + *metric);
    options.metric = *named;
  }
  options.refine = refine && best.has_value();
  return options;
}

// Room for a table of `rows` rows, allocated with the GIL: the numbers, the
// counts and the words each as one 2-d array, a row of it for each column.
struct TableArrays {
  explicit TableArrays(std::uint64_t rows)
      : numbers({static_cast<py::ssize_t>(kNumberColumns.size()), static_cast<py::ssize_t>(rows)}),
        counts({static_cast<py::ssize_t>(kCountColumns.size()), static_cast<py::ssize_t>(rows)}),
        words({static_cast<py::ssize_t>(kWordColumns.size()), static_cast<py::ssize_t>(rows)}) {
    table.capacity = rows;
    for (std::size_t i = 0; i < kNumberColumns.size(); ++i) table.numbers[i] = numbers.mutable_data(i, 0);
    for (std::size_t i = 0; i < kCountColumns.size(); ++i) table.counts[i] = counts.mutable_data(i, 0);
    for (std::size_t i = 0; i < kWordColumns.size(); ++i) table.words[i] = words.mutable_data(i, 0);
  }
  // The first `rows` rows, as "numbers", "counts" and "words".
  py::dict result(std::uint64_t rows) {
    py::dict d;
    const auto cut = [rows](py::array array) -> py::array {
      if (static_cast<std::uint64_t>(array.shape(1)) == rows) return array;
      const py::slice all(0, array.shape(0), 1), first(0, static_cast<py::ssize_t>(rows), 1);
      return py::array(array[py::make_tuple(all, first)]).attr("copy")();
    };
    d["numbers"] = cut(numbers);
    d["counts"] = cut(counts);
    d["words"] = cut(words);
    return d;
  }
  py::array_t<double> numbers;
  py::array_t<std::int64_t> counts;
  py::array_t<std::int8_t> words;
  ColumnTable table;
};

// Columns given back by Python (a part's "numbers", "counts" and "words"),
// as a table to read; the arrays are kept while it is read.
py::object tablePart(const py::dict& given, const char* name) {
  if (!given.contains(name)) throw py::value_error(std::string("not the columns of a sweep: no ") + name);
  return given[name];
}

struct GivenTable {
  explicit GivenTable(const py::dict& given)
      : numbers(py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(tablePart(given, "numbers"))),
        counts(py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(tablePart(given, "counts"))),
        words(py::array_t<std::int8_t, py::array::c_style | py::array::forcecast>::ensure(tablePart(given, "words"))) {
    if (!numbers || !counts || !words || numbers.ndim() != 2 || counts.ndim() != 2 || words.ndim() != 2 ||
        numbers.shape(0) != static_cast<py::ssize_t>(kNumberColumns.size()) ||
        counts.shape(0) != static_cast<py::ssize_t>(kCountColumns.size()) ||
        words.shape(0) != static_cast<py::ssize_t>(kWordColumns.size()) || counts.shape(1) != numbers.shape(1) ||
        words.shape(1) != numbers.shape(1)) {
      throw py::value_error("not the columns of a sweep");
    }
    rows = static_cast<std::uint64_t>(numbers.shape(1));
    table.capacity = rows;
    for (std::size_t i = 0; i < kNumberColumns.size(); ++i) table.numbers[i] = const_cast<double*>(numbers.data(i, 0));
    for (std::size_t i = 0; i < kCountColumns.size(); ++i) table.counts[i] = const_cast<std::int64_t*>(counts.data(i, 0));
    for (std::size_t i = 0; i < kWordColumns.size(); ++i) table.words[i] = const_cast<std::int8_t*>(words.data(i, 0));
  }
  py::array_t<double, py::array::c_style | py::array::forcecast> numbers;
  py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> counts;
  py::array_t<std::int8_t, py::array::c_style | py::array::forcecast> words;
  ColumnTable table;
  std::uint64_t rows = 0;
};

// The explorer's run on throws first .. first + count of the grid, or on the
// columns of earlier runs (`rows`: their best throws, which the grid gives
// --refine its steps for), without the GIL: its rows, all of them or the
// best ones (refined) exactly as --best and --refine print them, as columns
// filled on the worker threads; with `starts`, the throws that --best keeps
// to rank and refine from, unrefined. A stop request (Ctrl-C, which only the
// main thread sees) stops this run alone with KeyboardInterrupt; what the
// explorer refuses raises ValueError.
py::dict sweep(const std::map<std::string, std::string>& ranges,
               const std::map<std::string, std::vector<std::string>>& axes, std::uint64_t first, std::uint64_t count,
               int jobs, std::optional<int> best, const std::optional<std::string>& metric, bool refine,
               const std::optional<py::dict>& rows, bool starts) {
  ExploreOptions options = readOptions(ranges, axes, jobs, best, metric, refine);
  if (starts && options.best) {
    // The throws that --best (and --refine) rank from, as unrefined rows.
    options.best = static_cast<int>(bestKept(options));
    options.refine = false;
  }
  const std::uint64_t size = options.grid.size();
  first = std::min(first, size);
  count = std::min(count, size - first);
  std::optional<GivenTable> given;
  if (rows) given.emplace(*rows);
  std::uint64_t room = given ? given->rows : count;
  if (options.best) room = std::min<std::uint64_t>(room, static_cast<std::uint64_t>(*options.best));
  TableArrays table(room);
  ColumnRows out(table.table, first);
  std::string complaint;
  StopFlag stop{0};
  bool interrupted = false;
  ExplorerIo io;
  io.rows = &out;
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
  if (given) {
    io.fromColumns = &given->table;
    io.fromColumnsCount = given->rows;
    io.gridGiven = true;
  }
  const ExitStatus status = withoutGil([&] {
    const StopScope scope(&stop);
    return runExplorer(options, io);
  });
  if (interrupted) throw py::error_already_set();
  if (status != ExitStatus::Done) {
    if (complaint.empty()) complaint = out.error();
    throw py::value_error(complaint.empty() ? "the explorer's run failed" : complaint);
  }
  return table.result(out.rows());
}

// The PNG encoding of a picture, in memory.
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
bool pngBytes(const RgbImage& image, std::string& bytes, std::string& error) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) {
    error = "no memory for the PNG";
    return false;
  }
  const bool written = writePng(stream, image, error);
  const bool closed = std::fclose(stream) == 0;
  if (written && closed) bytes.assign(buffer, size);
  std::free(buffer);
  if (written && !closed) error = "no memory for the PNG";
  return written && closed;
}

// One picture painted at a time: the painter's caches are the process's.
std::mutex paintingLock;
#endif

// The study view of `flights` (the oldest first, a throw given twice kept
// once, as the session keeps its throws): the SVG as text or the PNG as
// bytes. The package has checked the values; an azimuth or an elevation not
// given is the opening view's (0, the current throw's view angle), and with
// none of the three given the view is the opening view itself.
py::object render(const std::vector<const StudyThrow*>& flights, std::optional<double> azimuth,
                  std::optional<double> elevation, std::optional<double> distance, std::optional<double> time,
                  int width, int height, bool svg) {
  StudyThrows throws;
  for (const StudyThrow* flight : flights) {
    if (flight == nullptr) throw py::type_error("render: not a flight");
    throws.add(flight->flight);
  }
  if (throws.empty()) throw py::value_error("render: no flight to show");
  std::optional<GivenCamera> camera;
  if (azimuth || elevation || distance) {
    camera = GivenCamera{azimuth.value_or(0), elevation.value_or(studyViewAngle(throws, 0)), distance};
  }
  const auto scene = [&] { return buildStudyScene(throws, studySceneRequest(throws, width, height, camera, time)); };
  if (svg) {
    std::string text = withoutGil([&] { return drawListSvg(scene()); });
    return py::str(text);
  }
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
  std::string error;
  std::string bytes;
  const bool made = withoutGil([&] {
    const DrawList list = scene();
    RgbImage image;
    bool painted = false;
    {
      const std::lock_guard<std::mutex> lock(paintingLock);
      painted = paintDrawListImage(list, image, error);
    }
    return painted && pngBytes(image, bytes, error);
  });
  if (!made) throw py::value_error("render: " + error);
  return py::bytes(bytes);
#else
  throw py::value_error("render: this build paints no PNG (cairo was not found when it was built); ask for format='svg'");
#endif
}

}  // namespace
}  // namespace boomerang

PYBIND11_MODULE(_core, m) {
  using namespace boomerang;
  m.doc() = "The exact flight model of boomerang, for the boomerang package.";
  m.def("single", &single, py::arg("text"),
        "The nearest single-precision value to a decimal, or why there is none.");
  // A throw as the study view keeps it: states, summary and launch values.
  py::class_<StudyThrow>(m, "StudyThrow")
      .def(py::pickle([](const StudyThrow& thrown) { return studyThrowState(thrown); },
                      [](const py::tuple& saved) { return studyThrowOfState(saved); }));
  m.def("fly", &fly, py::arg("texts"), py::arg("mode"), "One throw of the launch values' texts: columns, summary JSON, fault.");
  m.def("axis_problem", &axisProblem, py::arg("field"), py::arg("texts"),
        "The first value that is not one of the launch value's, and why: (index, problem), or None.");
  m.def("range_problem", &rangeProblem, py::arg("field"), py::arg("text"),
        "Why the text is not a range of the launch value's, or None.");
  m.def("grid_count", &gridCount, py::arg("ranges"), py::arg("axes"),
        "The throws of the grid, and that count in words.");
  m.attr("MOST_THROWS") = kMostThrows;
  m.def("render", &render, py::arg("flights"), py::arg("azimuth"), py::arg("elevation"), py::arg("distance"),
        py::arg("time"), py::arg("width"), py::arg("height"), py::arg("svg"),
        "The study view of the throws, as the headless front-end's --view3d draws it: SVG text or PNG bytes.");
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
  m.attr("PAINTS_PNG") = true;
#else
  m.attr("PAINTS_PNG") = false;
#endif
  m.attr("MOST_STUDY_THROWS") = StudyThrows::kMostThrows;
  m.attr("STUDY_SIDES") = py::make_tuple(kStudySideLeast, kStudySideMost);
  m.attr("STEP_LIMIT") = kStepLimit;
  m.attr("STEP_SECONDS") = kStepSeconds;
  m.attr("MOST_AXIS_VALUES") = kMostAxisValues;
  m.attr("MOST_JOBS") = kMostJobs;
  m.attr("MOST_BEST") = kMostBest;
  m.attr("LAUNCH_HEIGHT") = makeLaunchState(FlightParameters{}, PlotMode::Perspective).z.toDouble();
  m.attr("FOUR_VIEW_START") = makeLaunchState(FlightParameters{}, PlotMode::FourView).x.toDouble();
  // Each launch value's range and default, by field: (lowest, highest, default).
  py::dict launchRanges;
  for (const LaunchValue& value : kLaunchValues) {
    launchRanges[py::str(value.field.data(), value.field.size())] =
        py::make_tuple(value.lowest.toDouble(), value.highest.toDouble(), value.defaultValue().toDouble());
  }
  m.attr("LAUNCH_RANGES") = launchRanges;
  m.attr("__version__") = BOOMERANG_VERSION;
  m.def("sweep", &sweep, py::arg("ranges"), py::arg("axes"), py::arg("first"), py::arg("count"), py::arg("jobs") = 0,
        py::arg("best") = py::none(), py::arg("metric") = py::none(), py::arg("refine") = false,
        py::arg("rows") = py::none(), py::arg("starts") = false,
        "The explorer's rows for throws first .. first + count of its grid, or for the best of the columns given, "
        "as the 2-d arrays numbers, counts and words, a row of each for each column; with starts, the throws "
        "--best ranks from.");
  const auto names = [](const auto& columns) {
    py::list list;
    for (const std::string_view name : columns) list.append(py::str(name.data(), name.size()));
    return py::tuple(list);
  };
  m.attr("NUMBER_COLUMNS") = names(kNumberColumns);
  m.attr("COUNT_COLUMNS") = names(kCountColumns);
  m.attr("WORD_COLUMNS") = names(kWordColumns);
  py::list metrics;
  for (const Metric metric : kMetrics) metrics.append(std::string(metricName(metric)));
  m.attr("METRICS") = py::tuple(metrics);
  py::list fields;
  for (const StateField<Single>& field : kStateFields) {
    if (field.traced()) fields.append(py::str(field.name.data(), field.name.size()));
  }
  m.attr("STATE_FIELDS") = fields;
  m.attr("CSV_HEADER") = std::string(kCsvHeader);
  m.attr("OUTCOMES") = py::tuple(py::cast(outcomeWords()));
  m.attr("FAULTS") = py::tuple(py::cast(faultWords()));
}
