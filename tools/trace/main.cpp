// boomerang-trace: flies one throw with the flight model and prints the
// numbers behind it, every state as CSV or a summary as one JSON object.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ClosedPipe.h"
#include "common/ExitStatus.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"
#include "formats/NumberText.h"
#include "formats/SummaryFormat.h"
#include "formats/TraceCsv.h"
#include "host/common/CheckedOutput.h"
#include "host/common/LaunchValue.h"
#include "host/common/OptionReader.h"

namespace boomerang {
namespace {

// Ids that join the entries of kOptions to the switch in parseOptions. A new option needs an
// enumerator, an entry and a case; without the case it would be accepted and change nothing.
enum Option : int { kFourView, kSummary, kHelp, kVersion, kListOptions };

// The help of --summary ends in a colon because helpText puts the list of fields right after it.
constexpr OptionEntry kOptions[] = {
    {.id = kFourView, .name = "--four-view", .help = "start at x = 40, as the four-view plot does, instead of x = 0",
     .section = "Other options"},
    {.id = kSummary, .name = "--summary",
     .help = "print one JSON object instead of the rows, the same as a\n"
             "JSON line of boomerang-explore for the throw, with these\n"
             "fields:",
     .section = "Other options"},
    {.id = kHelp, .name = "--help", .help = "show this text", .section = "Other options", .alias = "-h"},
    {.id = kVersion, .name = "--version", .help = "show the version", .section = "Other options"},
    {.id = kListOptions, .name = "--list-options", .hidden = true},
};

// parseOptions looks names up here and --list-options prints from here, so an option added to the
// table reaches both.
constexpr OptionTable kTable{.entries = kOptions, .launchValues = kLaunchValues};

// The step, launch height, digits and exit codes are taken from the constants and from a real
// launch state, so the text follows the model when those change.
std::string helpText() {
  const FlightState launch = makeLaunchState(FlightParameters{}, PlotMode::Perspective);
  std::string text =
      "Usage: boomerang-trace [options]\n"
      "\n"
      "Flies one throw in " + figureText(kStepSeconds) + " s steps from a launch point " +
      figureText(launch.z.toDouble()) + " m above the ground until it\n"
      "comes down to the ground, and prints every state as CSV: a header line, then one\n"
      "row per state, step 0 being the launch. Angles in the rows are in radians,\n"
      "positions in metres (x along the throw, y across it, z the height), the speed in\n"
      "m/s; every number has " + std::to_string(kFigureDigits) +
      " significant digits, enough to read back the exact value.\n"
      "\n"
      "Launch values (decimal numbers, rounded to the nearest single-precision value;\n"
      "the ends of each range are accepted):\n";
  for (const LaunchValue& option : kLaunchValues) {
    // snprintf cuts an entry that outgrows this buffer instead of overrunning it, and the cut
    // would also drop the closing newline. Enlarge it before giving a launch value a much longer
    // meaning.
    char line[512];
    std::snprintf(line, sizeof line, "  %s V\n      %.*s.\n      From %g to %g, default %g.\n",
                  std::string(option.option).c_str(), static_cast<int>(option.meaning.size()), option.meaning.data(),
                  option.lowest.toDouble(), option.highest.toDouble(), option.defaultValue().toDouble());
    text += line;
  }
  text += '\n';
  // The callback supplies text to go with an entry: the field list for --summary, an empty string
  // for the others.
  text += usageLines(kOptions, 15, [](const OptionEntry& entry) {
    return entry.id == kSummary ? std::string(kSummaryFieldsHelp) : std::string();
  });
  text +=
      "\n"
      "A throw that the flight model cannot carry on (a velocity of 0, for one) stops\n"
      "at the failing step: the rows so far are printed and the fault is reported on\n"
      "stderr.\n"
      "A reader that stops reading (as head does) ends it quietly, as it ends cat.\n"
      "Exit status: " + std::to_string(exitCode(ExitStatus::Done)) + " when the flight was traced, " +
      std::to_string(exitCode(ExitStatus::Failed)) + " when the output could not be\n"
      "written (a full disk), " + std::to_string(exitCode(ExitStatus::Refused)) + " for bad options.\n";
  return text;
}

// Returns false so that parseOptions can report and fail in one expression.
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
  bool listOptions = false;
};

// Launch values are tried first, then the other options. Errors are kept in the reader and
// reported once, after the loop, whichever branch met them.
bool parseOptions(int argc, char** argv, Options& options) {
  OptionReader reader(argc, argv);
  while (reader.next()) {
    if (const LaunchValue* launch = kTable.findLaunchValue(reader.name())) {
      const std::optional<std::string_view> text = reader.value(rangeText(*launch));
      std::string error;
      if (!text) continue;
      if (const std::optional<Single> value = readLaunchValue(*launch, *text, error)) {
        // The table entry holds a pointer to the member it sets, so this one line serves every
        // launch value and a new one needs no code here.
        options.parameters.*(launch->member) = *value;
      } else {
        reader.fail(error);
      }
      continue;
    }
    const OptionEntry* entry = kTable.find(reader.name());
    if (entry == nullptr) {
      reader.refuseUnknown();
      continue;
    }
    if (!reader.take(*entry)) continue;
    // There is no default case, so a compiler that checks enum switches can point out an Option
    // left unhandled.
    switch (static_cast<Option>(entry->id)) {
      case kHelp: options.help = true; break;
      case kVersion: options.version = true; break;
      case kListOptions: options.listOptions = true; break;
      case kSummary: options.summary = true; break;
      case kFourView: options.plotMode = PlotMode::FourView; break;
    }
  }
  // refuse runs only when the reader has failed, and its false then becomes the result.
  return !reader.failed() || refuse(reader.error());
}

struct Trace {
  std::vector<FlightState> states;  // states[0] is the launch state
  ThrowSummary summary;
};

Trace flyThrow(const Options& options) {
  Trace trace;
  // Room for 512 states up front spares the early regrowth; a longer flight still fits, since the
  // vector grows as needed.
  trace.states.reserve(512);
  // The third argument selects the flight model's overload rather than this function. It fills the
  // states while the summary comes back as the result.
  trace.summary = flyThrow(options.parameters, options.plotMode, &trace.states);
  return trace;
}

// The errno of the first write of the rows that failed, 0 while none has.
int gRowsError = 0;

// errno is cleared first so that a failure can't pick up a stale value from an earlier call. Only
// the first reason is kept, as later writes may fail for another one.
void putRow(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) == EOF && gRowsError == 0) gRowsError = errno;
}

// A block of rows at a time from one buffer, the last row on its own, so
// that a write that fails leaves a row in the output's buffer for the last
// flush to fail on with its reason.
void printRows(const Trace& trace) {
  constexpr std::size_t kBlock = 1 << 14;  // bytes of rows gathered before a write
  std::string rows = traceCsvHeader();
  // The size is checked only after a row is added, so the text can pass kBlock by part of a row;
  // the extra 1024 bytes leave room for that without a reallocation.
  rows.reserve(kBlock + 1024);
  // Needs at least the launch state: on an empty vector the subtraction would wrap round to a huge
  // index.
  const std::size_t last = trace.states.size() - 1;
  for (std::size_t step = 0; step < last; ++step) {
    appendTraceCsvRow(rows, static_cast<int>(step), trace.states[step]);
    if (rows.size() >= kBlock) {
      putRow(rows);
      rows.clear();
    }
  }
  // Writes what is left below a full block. When the launch is the only state the loop never runs,
  // and this is just the header.
  putRow(rows);
  rows.clear();
  appendTraceCsvRow(rows, static_cast<int>(last), trace.states[last]);
  putRow(rows);
}

// A reader gone away ends the tool as it ends cat, without a message.
void endQuietlyWhenReaderGone(int reason) {
  // The error of the first failed row comes before the reason passed in, since a later failure
  // need not show that the reader had gone.
  if (readerGone(gRowsError != 0 ? gRowsError : reason)) endByClosedPipe();
}

// Every return in main goes through here, refusals and help included, so that output problems are
// handled in one place.
int finish(int status) { return finishOutput("boomerang-trace", status, endQuietlyWhenReaderGone); }

void printSummary(const Options& options, const Trace& trace) {
  std::string row;
  appendSummaryRow(row, RowFormat::Json, options.parameters, trace.summary);
  row += '\n';
  putRow(row);
}

// A fault is reported under the step after the last one counted: with summary.steps at 0 the
// message names step 1. A flight that ended in another way prints nothing.
void reportStop(const Trace& trace) {
  const ThrowSummary& summary = trace.summary;
  if (summary.fault) {
    const std::string_view message = faultMessage(*summary.fault);
    std::fprintf(stderr, "boomerang-trace: the flight stopped in step %d: %.*s\n", summary.steps + 1,
                 static_cast<int>(message.size()), message.data());
  } else if (summary.outcome == ThrowSummary::Outcome::Unfinished) {
    std::fprintf(stderr, "boomerang-trace: still in the air after %d steps\n", kStepLimit);
  }
}

}  // namespace
}  // namespace boomerang

int main(int argc, char** argv) {
  using namespace boomerang;
  noteStartingPipeAction();
  ignoreWriteSignals();
  Options options;
  if (!parseOptions(argc, argv, options)) return finish(exitCode(ExitStatus::Refused));
  // The first match wins: --help comes before --list-options, and that before --version, whatever
  // their order on the command line. None of them flies a throw.
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return finish(exitCode(ExitStatus::Done));
  }
  if (options.listOptions) {
    std::fputs(optionList(kTable).c_str(), stdout);
    return finish(exitCode(ExitStatus::Done));
  }
  if (options.version) {
    std::puts("boomerang-trace " BOOMERANG_VERSION);
    return finish(exitCode(ExitStatus::Done));
  }
  const Trace trace = flyThrow(options);
  // With --summary the JSON object is the whole report: reportStop is not called, so a fault gets
  // no message on stderr.
  if (options.summary) {
    printSummary(options, trace);
  } else {
    printRows(trace);
    reportStop(trace);
  }
  // A flight stopped by a fault still ends with Done, because its rows up to that point were
  // traced.
  return finish(exitCode(ExitStatus::Done));
}
