// Reading the explorer's options and checking that they fit together.
#include "tools/explore/ExploreOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>
#include <thread>

#include "common/OptionArgument.h"
#include "host/common/LaunchValue.h"
#include "host/common/TextEscape.h"
#include "tools/explore/DecimalRange.h"

namespace boomerang {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<PictureFormat> formatOf(const std::string& path) {
  const std::string name = lower(path);
  if (name.ends_with(".png")) return PictureFormat::Png;
  if (name.ends_with(".svg")) return PictureFormat::Svg;
  return std::nullopt;
}

std::optional<long long> wholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "V,A,T,L" with each value in its range.
std::optional<FlightParameters> readThrow(std::string_view text, std::string& error) {
  FlightParameters parameters;
  std::size_t start = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    if ((i < 3) == (comma == text.npos)) {
      error = "--throw: \"" + std::string(text) + "\" is not four values V,A,T,L";
      return std::nullopt;
    }
    const std::string part(text.substr(start, i < 3 ? comma - start : text.npos));
    const LaunchValue& value = kThrowValues[i];
    const std::optional<Single> read = isDecimal(part) ? readDecimal(part) : std::nullopt;
    if (!read || read->toDouble() < value.lowest || read->toDouble() > value.highest) {
      error = "--throw: the " + std::string(value.field) + " \"" + part + "\" is not " + rangeText(value);
      return std::nullopt;
    }
    parameters.*value.member = *read;
    start = comma + 1;
  }
  return parameters;
}

std::optional<Metric> metricNamed(std::string_view name) {
  if (name == "returnDistance") return Metric::ReturnDistance;
  if (name == "maxHeight") return Metric::MaxHeight;
  if (name == "flightTime") return Metric::FlightTime;
  if (name == "steps") return Metric::Steps;
  if (name == "landingDistance") return Metric::LandingDistance;
  return std::nullopt;
}

std::string check(const ExploreOptions& o, bool metricGiven) {
  const bool anyRange = std::find(o.given.begin(), o.given.end(), true) != o.given.end();
  if (!o.throws.empty()) {
    if (!o.plot) return "--throw needs --plot FILE";
    if (anyRange || o.best || o.refine || o.map) {
      return "--throw draws the throws it names; it does not go with a grid (ranges, --best, --refine, --map)";
    }
    if (o.throws.size() > kMostPlottedThrows) return "--plot compares at most 10 throws";
  } else if (o.plot && !o.best) {
    return "--plot needs --throw V,A,T,L, or --best N to draw the best throws";
  }
  if (o.plot && o.best && *o.best > static_cast<int>(kMostPlottedThrows)) {
    return "--plot compares at most 10 throws; use a --best of 10 or fewer";
  }
  if (metricGiven && !o.map) return "--metric needs --map FILE";
  if (o.map) {
    std::vector<std::size_t> varying;
    for (std::size_t i = 0; i < 4; ++i) {
      if (o.grid.axes[i].size() > 1) varying.push_back(i);
    }
    if (varying.size() != 2) {
      return "--map needs exactly two values that vary (as in --velocity 20:40 --aim 0:45), not " +
             std::to_string(varying.size());
    }
    for (const std::size_t i : varying) {
      if (o.grid.axes[i].size() > kMostMapValues) {
        return "--map: " + std::string(kThrowValues[i].name) + " has " + std::to_string(o.grid.axes[i].size()) +
               " values, a map takes at most " + std::to_string(kMostMapValues) + " along each side";
      }
    }
  }
  if (o.grid.size() > kMostThrows) {
    return "the grid has " + o.grid.countText() + " throws, more than the " +
           std::to_string(kMostThrows) + " of one run";
  }
  return {};
}

}  // namespace

OptionsReading parseExploreOptions(int argc, char** argv) {
  OptionsReading reading;
  ExploreOptions& o = reading.options;
  const unsigned cores = std::thread::hardware_concurrency();
  o.jobs = static_cast<int>(std::clamp<unsigned>(cores, 1, kMostJobs));
  const FlightParameters defaults;
  for (std::size_t i = 0; i < 4; ++i) o.grid.axes[i] = {defaults.*kThrowValues[i].member};
  bool metricGiven = false;
  std::set<std::string> given;

  const auto fail = [&](const std::string& error) {
    reading.error = error;
    return reading;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      o.help = true;
      continue;
    }
    if (argument == "--version") {
      o.version = true;
      continue;
    }
    if (argument == "--json") {
      o.format = RowFormat::Json;
      continue;
    }
    if (argument == "--refine") {
      o.refine = true;
      continue;
    }
    const OptionArgument option = splitOption(argument);
    argument = option.name;
    const std::string name(argument);
    const auto* range = std::find_if(std::begin(kThrowValues), std::end(kThrowValues),
                                     [&](const LaunchValue& v) { return v.name == argument; });
    const bool takesValue = range != std::end(kThrowValues) ||
                            (argument == "--jobs" || argument == "--best" || argument == "--map" ||
                             argument == "--metric" || argument == "--plot" || argument == "--throw" ||
                             argument == "--kernel");
    if (!takesValue) return fail("unknown option " + escapeControls(argv[i]));
    if (argument != "--throw" && !given.insert(name).second) return fail(name + " is given twice");
    const std::optional<std::string_view> value = takeOptionValue(option, argc, argv, i);
    if (!value) return fail(name + ": missing value");
    const std::string text(*value);

    if (range != std::end(kThrowValues)) {
      const RangeReading values = readRange(*range, text, kMostAxisValues);
      if (!values.range) return fail(values.error);
      const auto axis = static_cast<std::size_t>(range - std::begin(kThrowValues));
      o.grid.axes[axis] = values.range->values;
      o.given[axis] = true;
    } else if (argument == "--jobs" || argument == "--best") {
      const long long most = argument == "--jobs" ? kMostJobs : kMostBest;
      const std::optional<long long> n = wholeNumber(text);
      if (!n || *n < 1 || *n > most) {
        return fail(name + ": \"" + escapeControls(text) + "\" is not a whole number from 1 to " + std::to_string(most));
      }
      (argument == "--jobs" ? o.jobs : o.best.emplace()) = static_cast<int>(*n);
    } else if (argument == "--map" || argument == "--plot") {
#ifdef BOOMERANG_NO_PICTURES
      return fail(name + ": this build draws no pictures (cairo was not found when it was built)");
#endif
      const std::optional<PictureFormat> format = formatOf(text);
      if (!format) return fail(name + ": \"" + escapeControls(text) + "\" must end in .png or .svg");
      (argument == "--map" ? o.map : o.plot) = OutputPicture{text, *format};
    } else if (argument == "--kernel") {
      const std::optional<FlightKernel> kernel = kernelNamed(text);
      if (!kernel) return fail("--kernel must be auto, scalar or lanes, not \"" + escapeControls(text) + "\"");
      o.kernel = *kernel;
    } else if (argument == "--metric") {
      const std::optional<Metric> metric = metricNamed(text);
      if (!metric) {
        return fail("--metric must be returnDistance, maxHeight, flightTime, steps or landingDistance, not \"" +
                    escapeControls(text) + "\"");
      }
      o.metric = *metric;
      metricGiven = true;
    } else {
      std::string error;
      const std::optional<FlightParameters> parameters = readThrow(text, error);
      if (!parameters) return fail(error);
      o.throws.push_back(*parameters);
    }
  }
  if (o.help || o.version) return reading;
  if (o.refine && !o.best) o.best = 1;
  reading.error = check(o, metricGiven);
  return reading;
}

std::string exploreHelp() {
  char limits[512];
  std::snprintf(limits, sizeof limits,
                "Limits: at most %llu throws in one run (the whole integer-degree grid has\n"
                "5,503,716) and %llu values in one range; a map takes at most %llu values\n"
                "along each side. Memory does not grow with the number of throws: a few\n"
                "megabytes, and 8 bytes more for each range value and 16 for each map cell.\n"
                "A throw costs well under a tenth of a millisecond of one core, and about a\n"
                "third of that in AVX-512 lanes: the whole integer-degree grid takes about\n"
                "100 CPU seconds in lanes and 240 with the scalar step.\n",
                static_cast<unsigned long long>(kMostThrows), static_cast<unsigned long long>(kMostAxisValues),
                static_cast<unsigned long long>(kMostMapValues));
  return std::string(
             "Usage: boomerang-explore [options]\n"
             "\n"
             "Flies every throw of a grid of launch values, on every core, and prints one row\n"
             "per throw as CSV: velocity,aim,tilt,layDown,outcome,steps,flips,maxHeight,\n"
             "landingX,landingY,landingZ,flightTime,returnDistance,returnStep.\n"
             "The rows come in nested order, velocity outermost and lay down innermost, and\n"
             "are the same whatever the number of jobs. Each throw is flown as the program\n"
             "flies it, from 2 m above the ground in 0.1 s steps until it comes down, and its\n"
             "figures are those of the summary of boomerang-trace: outcome landed, unfinished\n"
             "(still in the air after 10000 steps) or failed:<fault> (the flight model cannot\n"
             "carry it on; fields it never reached are left empty), flips the number of\n"
             "orientation flips, maxHeight in metres, the landing point in metres (x along\n"
             "the throw, y across it, z the height), flightTime in seconds, and returnDistance\n"
             "and returnStep: the nearest the path comes back to the launch point after its\n"
             "farthest point. Numbers have 9 significant digits.\n"
             "\n"
             "Ranges (each A, A:B or A:B:STEP; value i is A + i * STEP, worked out exactly in\n"
             "decimal and then rounded to the nearest single-precision value; B is included\n"
             "when the steps reach it; a value not given keeps the program's default):\n"
             "  --velocity R  metres per second, from 0 to 50, default 32\n"
             "  --aim R       degrees above the horizon, from 0 to 45, default 15\n"
             "  --tilt R      degrees, from 0 to 45, default 10\n"
             "  --lay-down R  degrees, from 0 to 50, default 7\n"
             "  STEP defaults to 1. The whole integer-degree grid is\n"
             "  --velocity 0:50 --aim 0:45 --tilt 0:45 --lay-down 0:50.\n"
             "\n"
             "Output:\n"
             "  --json        JSON lines instead of CSV, with the same fields (null for an\n"
             "                empty field)\n"
             "  --jobs N      fly on N threads (default: every core); above the number of\n"
             "                cores, one thread per core, as more would only take turns\n"
             "  --best N      print only the N throws that land with the smallest return\n"
             "                distance, best first, equals in grid order\n"
             "  --refine      from each of the best throws (--best N, default 1), search\n"
             "                nearby launch values within their ranges for a smaller return\n"
             "                distance, and print the refined throws, best first; never\n"
             "                worse than where they started. Their launch values are printed\n"
             "                in the shortest decimal that the program's menu reads back as\n"
             "                the same value, so typing them in flies the very same throw.\n"
             "  --map FILE    draw a heat map (PNG, or SVG when FILE ends in .svg) over the\n"
             "                two values that vary (exactly two must vary), with its colour\n"
             "                scale, failed throws in red and the best throw marked\n"
             "  --metric M    what the map shows: returnDistance (default), maxHeight,\n"
             "                flightTime, steps or landingDistance (metres on the ground\n"
             "                from the launch point to the landing)\n"
             "  --plot FILE   draw throws in top, front and side views (PNG or SVG): the\n"
             "                --throw throws, or else the best (or refined) ones of the grid\n"
             "  --throw V,A,T,L  a throw for --plot (velocity, aim, tilt, lay down), up to 10;\n"
             "                its summary row is printed too\n"
             "  --kernel K    how the throws are flown: lanes (several at once with the\n"
             "                CPU's vector instructions), scalar (one after another), or\n"
             "                auto (default: lanes where this build has them and the CPU\n"
             "                has AVX-512, AVX2 or SSE4); the output is the same to the\n"
             "                bit with every kernel\n"
             "  --help        show this text\n"
             "  --version     show the version\n"
             "\n") +
         limits +
         "\n"
#ifdef BOOMERANG_NO_PICTURES
         "This build draws no pictures: cairo was not found when it was built.\n"
         "\n"
#endif
         "A progress bar goes to stderr when it is a terminal. Ctrl-C stops at once; every\n"
         "row printed by then is complete.\n"
         "Exit status: 0 when done, 1 when the output or a picture cannot be written or\n"
         "memory runs out, 2 for bad options (a picture file that cannot be written among\n"
         "them), 128 + N after signal N (130 after Ctrl-C).\n";
}

}  // namespace boomerang
