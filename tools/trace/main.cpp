// boomerang-trace: flies one throw with the flight model and prints the
// numbers behind it, every state as CSV or a summary as one JSON object.
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/OptionArgument.h"
#include "common/ThrowSummary.h"
#include "common/TraceCsv.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "host/common/CheckedOutput.h"
#include "host/common/LaunchValue.h"
#include "host/common/TextEscape.h"

namespace boomerang {
namespace {

constexpr int kStepLimit = 10000;
constexpr int kUsageError = 2;

void printHelp() {
  std::puts(
      "Usage: boomerang-trace [options]\n"
      "\n"
      "Flies one throw in 0.1 s steps from a launch point 2 m above the ground until it\n"
      "comes down to the ground, and prints every state as CSV: a header line, then one\n"
      "row per state, step 0 being the launch. Angles in the rows are in radians,\n"
      "positions in metres (x along the throw, y across it, z the height), the speed in\n"
      "m/s; every number has 9 significant digits, enough to read back the exact value.\n"
      "\n"
      "Launch values (decimal numbers, rounded to the nearest single-precision value;\n"
      "the ends of each range are accepted):");
  for (const LaunchValue& option : kLaunchValues) {
    const FlightParameters defaults;
    std::printf("  %s V\n      %.*s.\n      From %g to %g, default %g.\n", std::string(option.name).c_str(),
                static_cast<int>(option.meaning.size()), option.meaning.data(), option.lowest, option.highest,
                (defaults.*option.member).toDouble());
  }
  std::puts(
      "\n"
      "Other options:\n"
      "  --four-view  start at x = 40, as the four-view plot does, instead of x = 0\n"
      "  --summary    print one JSON object instead of the rows: steps, outcome\n"
      "               (\"landed\", \"failed\" with the fault, or \"unfinished\" after\n"
      "               10000 steps), flips (the steps that flipped the orientation),\n"
      "               maxHeight and maxHeightStep, landing (x, y, z; null unless\n"
      "               landed), flightTime in seconds, and closestReturn: the nearest\n"
      "               the path comes back to the launch point after the point\n"
      "               farthest from it (distance in metres and step; null if no\n"
      "               state follows the farthest one)\n"
      "  --help       show this text\n"
      "  --version    show the version\n"
      "\n"
      "A throw that the flight model cannot carry on (a velocity of 0, for one) stops\n"
      "at the failing step: the rows so far are printed and the fault is reported on\n"
      "stderr.\n"
      "Exit status: 0 when the flight was traced, 1 when the output could not be\n"
      "written (a full disk, a closed pipe), 2 for bad options.");
}

bool refuse(const std::string& message) {
  std::fprintf(stderr, "boomerang-trace: %s; try 'boomerang-trace --help'\n", message.c_str());
  return false;
}

struct Options {
  FlightParameters parameters;
  PlotMode plotMode = PlotMode::Perspective;
  bool summary = false;
  bool help = false;
  bool version = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument == "--summary") {
      options.summary = true;
      continue;
    }
    if (argument == "--four-view") {
      options.plotMode = PlotMode::FourView;
      continue;
    }
    const OptionArgument split = splitOption(argument);
    const LaunchValue* option = findLaunchValue(split.name);
    if (option == nullptr) {
      return refuse("unknown option " + escapeControls(argv[i]));
    }
    const std::string name(option->name);
    if (!given.insert(name).second) return refuse(name + " is given twice");
    const std::optional<std::string_view> text = takeOptionValue(split, argc, argv, i);
    if (!text) return refuse(name + ": missing value, expected " + rangeText(*option));
    std::string error;
    const std::optional<Single> value = readLaunchValue(*option, *text, error);
    if (!value) return refuse(error);
    options.parameters.*(option->member) = *value;
  }
  return true;
}

struct Trace {
  std::vector<FlightState> states;  // states[0] is the launch state
  std::optional<Fault> fault;
  int steps() const { return static_cast<int>(states.size()) - 1; }
};

// Steps as the flight run does, while the height is above 0.
Trace flyThrow(const Options& options) {
  Trace trace;
  trace.states.reserve(512);
  trace.states.push_back(makeLaunchState(options.parameters, options.plotMode));
  while (trace.states.back().z > Single(0) && trace.steps() < kStepLimit) {
    FlightState state = trace.states.back();
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      trace.fault = fault;
      break;
    }
    trace.states.push_back(state);
  }
  return trace;
}

// Row by row, so that a write that fails leaves a row for the last flush to
// fail on with its reason.
void printRows(const Trace& trace) {
  std::fputs(traceCsvHeader().c_str(), stdout);
  for (int step = 0; step <= trace.steps(); ++step) {
    std::fputs(traceCsvRow(step, trace.states[static_cast<std::size_t>(step)]).c_str(), stdout);
  }
}

void printSummary(const Trace& trace) {
  ThrowSummarizer summarizer(trace.states.front());
  for (std::size_t i = 1; i < trace.states.size(); ++i) summarizer.add(trace.states[i]);
  const std::optional<FaultKind> fault = trace.fault ? std::optional(trace.fault->kind) : std::nullopt;
  std::fputs(summaryJson(summarizer.finish(fault)).c_str(), stdout);
}

void reportStop(const Trace& trace) {
  if (trace.fault) {
    const std::string_view message = faultMessage(trace.fault->kind);
    std::fprintf(stderr, "boomerang-trace: the flight stopped in step %d: %.*s\n", trace.steps() + 1,
                 static_cast<int>(message.size()), message.data());
  } else if (trace.states.back().z > Single(0)) {
    std::fprintf(stderr, "boomerang-trace: still in the air after %d steps\n", kStepLimit);
  }
}

}  // namespace
}  // namespace boomerang

int main(int argc, char** argv) {
  using namespace boomerang;
  ignoreWriteSignals();
  Options options;
  if (!parseOptions(argc, argv, options)) return finishOutput("boomerang-trace", kUsageError);
  if (options.help) {
    printHelp();
    return finishOutput("boomerang-trace", 0);
  }
  if (options.version) {
    std::puts("boomerang-trace " BOOMERANG_VERSION);
    return finishOutput("boomerang-trace", 0);
  }
  const Trace trace = flyThrow(options);
  if (options.summary) {
    printSummary(trace);
  } else {
    printRows(trace);
    reportStop(trace);
  }
  return finishOutput("boomerang-trace", 0);
}
