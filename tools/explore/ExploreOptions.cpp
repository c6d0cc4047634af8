// Reading the explorer's options and checking that they fit together.
#include "tools/explore/ExploreOptions.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <limits>
#include <string_view>
#include <thread>

#include "flight/FlightState.h"
#include "formats/NumberText.h"
#include "formats/SummaryFormat.h"
#include "host/common/LaunchValue.h"
#include "host/common/OptionReader.h"
#include "tools/common/ExitStatus.h"
#include "tools/explore/DecimalRange.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {

namespace {

// Every option of the explorer but the ranges of launch values (they come
// from their own table), in the order of the usage text.
enum Option : int {
  // Each id ties a row of kOptions to its case in the switch of parseExploreOptions, so a new
  // option needs an enumerator, a table row and a case.
  kJson, kRows, kJobs, kBest, kRefine, kLink, kMap, kMetric, kPlot, kThrow, kKernel, kShard, kFrom, kPartial,
  kHelp, kVersion, kListOptions,
};

constexpr std::string_view kOutput = "Output";
constexpr std::string_view kSlices = "Slices and rows read back";

// The table gives each option its name, its kind of value and its help text. An upper limit in
// .most is applied by the parser for --jobs and --best; for --shard it only serves the message, as
// readShard compares with kMostShards itself, so both must name the same constant.
constexpr OptionEntry kOptions[] = {
    {.id = kJson, .name = "--json",
     .help = "JSON lines instead of CSV, with the same fields (null for an\n"
             "empty field)",
     .section = kOutput},
    {.id = kRows, .name = "--rows",
     .help = "print the rows also with --map or --plot, which otherwise\n"
             "write only their picture (--json and --link print them too)",
     .section = kOutput},
    {.id = kJobs, .name = "--jobs", .kind = ValueKind::WholeNumber, .value = "N", .most = kMostJobs,
     .help = "fly on N threads (default: every core); above the number of\n"
             "cores, one thread per core, as more would only take turns",
     .section = kOutput},
    {.id = kBest, .name = "--best", .kind = ValueKind::WholeNumber, .value = "N", .most = kMostBest,
     .help = "print only the N best throws that land, best first, equals in\n"
             "grid order (with --from, in the order read): by --metric when\n"
             "given, else by the smallest return distance, each as printed;\n"
             "distances rank smallest first, maxHeight, flightTime and steps\n"
             "largest first",
     .section = kOutput},
    {.id = kRefine, .name = "--refine",
     .help = "from each of the best throws (--best N, default 1), search\n"
             "nearby launch values within their ranges for a better figure\n"
             "(the same ranking), and print the refined throws, best first;\n"
             "never worse than where they started. Starts that end on the\n"
             "same throw give one row, and the next best start fills the\n"
             "place. Their launch values are printed in the shortest decimal\n"
             "that the program's menu reads back as the same value, so\n"
             "typing them in flies the very same throw.",
     .section = kOutput},
    {.id = kLink, .name = "--link", .kind = ValueKind::Text, .value = "BASE", .expected = "the page's address",
     .help = "one more field, link, on each row of --best, --refine or\n"
             "--throw: BASE#velocity=V&aim=A&tilt=T&lay-down=L, the page\n"
             "at BASE with that throw on its menu (each value the shortest\n"
             "decimal that reads back the same)",
     .section = kOutput},
    {.id = kMap, .name = "--map", .kind = ValueKind::File, .choices = "png svg", .value = "FILE",
     .expected = "a file name ending in .png or .svg",
     .help = "draw a heat map (PNG, or SVG when FILE ends in .svg) over the\n"
             "two values that vary (exactly two must vary), with the fixed\n"
             "values named, its colour scale, failed throws in red and the\n"
             "best throw by its metric marked. A value varies when its\n"
             "range holds two distinct values or more once rounded to\n"
             "single precision (32:32.000001:0.0000001 is 11 throws of\n"
             "velocity 32 and does not vary); the map, its limit and the\n"
             "first steps of --refine go by the distinct values",
     .section = kOutput},
    // The choices in the order of Metric.
    {.id = kMetric, .name = "--metric", .kind = ValueKind::Choice,
     .choices = "returnDistance maxHeight flightTime steps landingDistance", .value = "M",
     .help = "what the map shows and --best ranks by: returnDistance\n"
             "(default), maxHeight, flightTime, steps or landingDistance,\n"
             "the fields of the rows that bear those names",
     .section = kOutput},
    {.id = kPlot, .name = "--plot", .kind = ValueKind::File, .choices = "png svg", .value = "FILE",
     .expected = "a file name ending in .png or .svg",
     .help = "draw throws in top, front and side views (PNG or SVG): the\n"
             "--throw throws, or else the best (or refined) ones of the grid",
     .section = kOutput},
    {.id = kThrow, .name = "--throw", .kind = ValueKind::Text, .value = "V,A,T,L", .expected = "V,A,T,L",
     .help = "a throw for --plot (velocity, aim, tilt, lay down), up to 10;\n"
             "its summary row is printed too",
     .section = kOutput, .mayRepeat = true},
    {.id = kKernel, .name = "--kernel", .kind = ValueKind::Choice, .choices = "auto scalar lanes", .value = "K",
     .help = "how the throws are flown: lanes (several at once with the\n"
             "CPU's vector instructions), scalar (one after another), or\n"
             "auto (default: lanes where this build has them and the CPU\n"
             "has AVX-512, AVX2, SSE4 or SSSE3); the output is the same\n"
             "to the bit with every kernel",
     .section = kOutput},
    {.id = kShard, .name = "--shard", .kind = ValueKind::Text, .value = "K/N",
     .expected = "K/N, two whole numbers with 1 <= K <= N <= {most}", .most = kMostShards,
     .help = "fly only the K-th (from 1) of N contiguous slices of the\n"
             "grid's rows, and print them after a shard line and the\n"
             "header. The shard line, which the one run never writes,\n"
             "names the grid by its values, the shard and its rows:\n"
             "# boomerang-explore grid=G throws=T shard=K/N rows=R\n"
             "The shards 1 to N, in order and without their shard lines\n"
             "and the headers after the first, are the rows of the whole\n"
             "run, byte for byte, whatever the jobs of each (JSON shards\n"
             "have no shard line). The limit of throws in one run is that\n"
             "of each shard. --best, --refine, --map and --plot go with\n"
             "--from over the shards put together, not with --shard.",
     .section = kSlices},
    {.id = kFrom, .name = "--from", .kind = ValueKind::File, .value = "FILE",
     .expected = "a file of the explorer's CSV rows, or - for standard input",
     .help = "read rows printed before (the explorer's CSV, - for standard\n"
             "input; its header may come again, as where the shards'\n"
             "outputs follow one another) instead of flying, and print\n"
             "them, or their --best, --refine, --map and --plot: the same\n"
             "output as the one run that flew them all. --refine takes\n"
             "its first steps from the spacing of the values read. A line\n"
             "that is neither the header nor a row as the explorer writes\n"
             "it (a launch value too: 20, not +2e1, 020 or 20.0) is\n"
             "refused, naming the line; --from goes without ranges.\n"
             "Shards (their outputs in any order, as cat shard-*.csv\n"
             "gives them) must be every shard of one grid, each once and\n"
             "whole; one missing, repeated, cut short or of another grid\n"
             "is refused, naming it, before any row is printed, and their\n"
             "rows are printed in the grid's order.",
     .section = kSlices, .standardStream = true},
    {.id = kPartial, .name = "--partial",
     .help = "with --from, take shards some of which are missing or cut\n"
             "short, saying on stderr what is missing",
     .section = kSlices},
    {.id = kHelp, .name = "--help", .help = "show this text", .alias = "-h"},
    {.id = kVersion, .name = "--version", .help = "show the version"},
    {.id = kListOptions, .name = "--list-options", .hidden = true},
};

// Joins the options above with the four launch values, whose options take ranges. The parser looks
// a name up among the launch values first and among the entries second.
constexpr OptionTable kTable{.entries = kOptions, .launchValues = kThrowValues, .launchKind = ValueKind::Range};

// Reads plain decimal digits only: a sign, a blank, a point or an empty text gives nullopt.
// Leading zeros pass, so "007" is 7.
std::optional<long long> wholeNumber(std::string_view text) {
  // Twelve digits reach 999999999999 at most, which fits a long long, so the loop below needs no
  // overflow test.
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "42" goes 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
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
    // The first three values must be followed by a comma and the fourth must not. "20,10,5" fails
    // at i = 2, where no comma is found (true == true); "20,10,5,7,1" fails at i = 3, where one is
    // found (false == false).
    if ((i < 3) == (comma == text.npos)) {
      error = "--throw: " + quotedText(text) + " is not four values V,A,T,L";
      return std::nullopt;
    }
    const std::string_view part = text.substr(start, i < 3 ? comma - start : text.npos);
    const LaunchValue& value = kThrowValues[i];
    // readDecimal sees only text that isDecimal has accepted. Text that is no number and a number
    // out of range end in the same message, which names the permitted range.
    const std::optional<Single> read = isDecimal(part) ? readDecimal(part) : std::nullopt;
    if (!read || !inRange(value, *read)) {
      error = "--throw: the " + std::string(value.field) + " " + quotedText(part) + " is not " + rangeText(value);
      return std::nullopt;
    }
    // The table entry holds a pointer to the member it describes, so the order V,A,T,L is the
    // order of kThrowValues; reordering that table would change what --throw means.
    parameters.*value.member = *read;
    // After the fourth value comma is npos and this wraps round to 0, but the loop ends there and
    // start is not read again.
    start = comma + 1;
  }
  return parameters;
}

// "K/N" with 1 <= K <= N <= kMostShards.
std::optional<Shard> readShard(std::string_view text) {
  // The split is at the first slash. In "2/3/4" the second part is "3/4", which wholeNumber
  // refuses because of its slash.
  const std::size_t slash = text.find('/');
  if (slash == text.npos) return std::nullopt;
  const std::optional<long long> k = wholeNumber(text.substr(0, slash));
  const std::optional<long long> n = wholeNumber(text.substr(slash + 1));
  // With K at least 1 and N at least K, both are positive, so the casts to unsigned keep their
  // values.
  if (!k || !n || *k < 1 || *k > *n || static_cast<std::uint64_t>(*n) > kMostShards) return std::nullopt;
  return Shard{static_cast<std::uint64_t>(*k), static_cast<std::uint64_t>(*n)};
}

// Returns the first problem found, or an empty string when the options fit together. It runs once
// the whole command line is read, so the order of the options there does not matter. It counts on
// --refine having already set best to 1 where no --best was given: several tests below look at
// best alone and cover --refine that way.
std::string check(const ExploreOptions& o, bool metricGiven) {
  const bool anyRange = std::find(o.given.begin(), o.given.end(), true) != o.given.end();
  // Named throws and a grid exclude each other. Past this branch, the tests of the grid further
  // down see only its default single throw.
  if (!o.throws.empty()) {
    if (!o.plot) return "--throw needs --plot FILE";
    if (anyRange || o.best || o.refine || o.map || o.shard || o.from) {
      return "--throw draws the throws it names; it does not go with a grid (ranges, --best, --refine, --map, "
             "--shard, --from)";
    }
    // The number in the message is written out, here and in the test of --best below, so both
    // texts must follow kMostPlottedThrows.
    if (o.throws.size() > kMostPlottedThrows) return "--plot compares at most 10 throws";
  } else if (o.plot && !o.best) {
    return "--plot needs --throw V,A,T,L, or --best N to draw the best throws";
  }
  // This stands before the --from branch, so the limit holds also for the best of rows read back.
  if (o.plot && o.best && *o.best > static_cast<int>(kMostPlottedThrows)) {
    return "--plot compares at most 10 throws; use a --best of 10 or fewer";
  }
  // A separate flag is needed because o.metric holds a value even when --metric was not given, and
  // an explicit returnDistance could not be told from the default.
  if (metricGiven && !o.map && !o.best) return "--metric needs --map FILE or --best N";
  if (o.linkBase && !o.best && o.throws.empty()) return "--link needs --best N, --refine or --throw V,A,T,L";
  if (o.partial && !o.from) return "--partial goes with --from, over shards some of which are missing or cut short";
  // This branch returns before the tests of the grid. With --from there are no ranges, so the grid
  // is the one default throw, and --map would be refused below for having no value that varies.
  if (o.from) {
    if (anyRange) return "--from reads throws already flown; it does not go with ranges, which choose throws to fly";
    if (o.shard) return "--shard flies a slice of a grid; --from reads rows already flown, so they do not go together";
    return {};  // the rows read are checked as they come
  }
  // No separate test of --refine is needed, as it comes with a best.
  if (o.shard && (o.best || o.map || o.plot)) {
    return "--shard prints the rows of one slice of the grid; rank or draw them once the slices are put "
           "together: cat the shards' CSV in order | boomerang-explore --from - --best N (or --refine, "
           "--map, --plot)";
  }
  if (o.map) {
    // A value varies when it has two distinct values or more (Grid.h).
    const std::vector<std::size_t> varying = o.grid.varyingAxes();
    // For instance, --velocity 20:40 alone leaves one varying value and is refused, and a third
    // range with several values is refused too, as the map has only two sides.
    if (varying.size() != 2) {
      return "--map needs exactly two values that vary (as in --velocity 20:40 --aim 0:45), not " +
             std::to_string(varying.size());
    }
    // The side of a map is limited by distinct values, not by the steps of the range: a range of
    // 11 steps that all round to the same number adds no cells. The throws themselves are limited
    // separately below.
    for (const std::size_t i : varying) {
      if (o.grid.distinctCount(i) > kMostMapValues) {
        return "--map: " + std::string(kThrowValues[i].option) + " has " + std::to_string(o.grid.distinctCount(i)) +
               " values, a map takes at most " + std::to_string(kMostMapValues) + " distinct ones along each side";
      }
    }
  }
  // The largest 64-bit number is treated below as a size that could not be counted, not as a real
  // number of throws.
  const std::uint64_t size = o.grid.size();
  if (o.shard) {
    // Slices are cut from the size, so a grid without a usable size is refused before shardSlice
    // is called.
    if (size == std::numeric_limits<std::uint64_t>::max()) {
      return "the grid has " + o.grid.countText() + " throws, too many to number, even in shards";
    }
    // With --shard the limit applies to this slice and not to the grid, so a grid too large for
    // one run passes when it is cut finely enough.
    const GridSlice slice = shardSlice(size, *o.shard);
    if (slice.count > kMostThrows) {
      return "shard " + shardName(*o.shard) + " has " + std::to_string(slice.count) + " throws, more than the " +
             std::to_string(kMostThrows) + " of one run; use more shards";
    }
  } else if (size > kMostThrows) {
    // Stays empty when the size could not be counted, as a number of shards worked out from it
    // would mean nothing.
    std::string hint;
    if (size != std::numeric_limits<std::uint64_t>::max()) {
      // A division rounded up. If the limit were 100, 250 throws would give 249 / 100 + 1 = 3
      // shards and 200 throws 199 / 100 + 1 = 2. The size is above the limit here, so size - 1
      // cannot wrap.
      hint = "; fly it in slices with --shard K/N, N at least " + std::to_string((size - 1) / kMostThrows + 1);
    }
    return "the grid has " + o.grid.countText() + " throws, more than the " + std::to_string(kMostThrows) +
           " of one run" + hint;
  }
  return {};
}

}  // namespace

// Fills in the defaults, then takes the options one by one. A value that cannot be read ends the
// parse at once with its message; whether the options agree is left to check() at the end. The
// options are returned even on failure, partly filled, so a caller has to look at the error first.
OptionsReading parseExploreOptions(int argc, char** argv) {
  OptionsReading reading;
  ExploreOptions& o = reading.options;
  // The standard library may answer 0 when it cannot tell the number of cores; the clamp makes
  // that one job.
  const unsigned cores = std::thread::hardware_concurrency();
  o.jobs = static_cast<int>(std::clamp<unsigned>(cores, 1, kMostJobs));
  const FlightParameters defaults;
  // Each axis starts with just the program's default, so a grid without ranges is a single throw,
  // and one with only --velocity 20:22 is three.
  for (std::size_t i = 0; i < 4; ++i) o.grid.axes[i] = {defaults.*kThrowValues[i].member};
  bool metricGiven = false;
  bool rowsAsked = false;
  // Stores the message and hands back a copy of the reading, so that a case can leave with one
  // return statement.
  const auto fail = [&](const std::string& error) {
    reading.error = error;
    return reading;
  };

  // A break taken outside the switch below ends this loop with the reader's own error, which is
  // picked up after it; a break inside the switch only ends the case.
  OptionReader reader(argc, argv);
  while (reader.next()) {
    if (const LaunchValue* range = kTable.findLaunchValue(reader.name())) {
      const std::optional<std::string_view> text = reader.value("A, A:B or A:B:STEP, each " + rangeText(*range));
      if (!text) break;
      // The limit on the number of values goes in with the text, so a range that is too long comes
      // back as an error here and never becomes an axis.
      const RangeReading values = readRange(*range, *text, kMostAxisValues);
      if (!values.range) return fail(values.error);
      // The distance from the start of kThrowValues is the axis number, so the second entry gives
      // 1. This needs the pointer found to point into that very array.
      const auto axis = static_cast<std::size_t>(range - kThrowValues.data());
      o.grid.axes[axis] = values.range->values;
      // Set even when the range is a single value equal to the default, so --from and --throw
      // still refuse it.
      o.given[axis] = true;
      continue;
    }
    const OptionEntry* entry = kTable.find(reader.name());
    if (entry == nullptr) {
      reader.refuseUnknown();
      break;
    }
    // Options without a value come through here too: for them the result only has to be present,
    // and its text is not used.
    const std::optional<std::string_view> text = reader.take(*entry);
    if (!text) break;
    const std::string name(entry->name);
    // Worked out for each entry, but only --kernel and --metric look at it.
    const std::optional<std::size_t> choice = entry->choiceIndex(*text);
    // The cast to the enum, with no default case, lets a compiler that checks switches point out
    // an option left unhandled.
    switch (static_cast<Option>(entry->id)) {
      // Only noted here, and the reading goes on, so a faulty option after --help is still
      // reported.
      case kHelp: o.help = true; break;
      case kVersion: o.version = true; break;
      case kListOptions: reading.listOptions = true; break;
      case kJson: o.format = RowFormat::Json; break;
      case kRows: rowsAsked = true; break;
      case kRefine: o.refine = true; break;
      case kPartial: o.partial = true; break;
      case kJobs:
      case kBest: {
        const std::optional<long long> n = wholeNumber(*text);
        // The lower bound of 1 is set here, the upper one by the table. The assignment below picks
        // its target by the id: emplace() returns a reference to the new int and runs only for
        // --best, so --jobs leaves best empty.
        if (!n || *n < 1 || *n > entry->most) return fail(name + ": " + quotedText(*text) + " is not " + entry->expectedText());
        (entry->id == kJobs ? o.jobs : o.best.emplace()) = static_cast<int>(*n);
        break;
      }
      case kMap:
      case kPlot: {
#ifdef BOOMERANG_NO_PICTURES
        // The options stay in the table of such a build, so the user reads why there is no picture
        // instead of being told that the option is unknown. The file name is not looked at.
        return fail(name + ": this build draws no pictures (cairo was not found when it was built)");
#endif
        // The ending of the file name alone decides between PNG and SVG; the file is not opened
        // here.
        const std::optional<PictureFormat> format = pictureFormatOf(*text);
        if (!format) return fail(name + ": " + quotedText(*text, kShownPathLength) + " must end in .png or .svg");
        (entry->id == kMap ? o.map : o.plot) = OutputPicture{std::string(*text), *format};
        break;
      }
      case kKernel:
        // The name must be among the choices of the table and known to kernelNamed, so the two
        // lists have to agree. This test is also what allows the result to be dereferenced below.
        if (!choice || !kernelNamed(*text)) {
          return fail(name + " must be " + entry->expectedText() + ", not " + quotedText(*text));
        }
        o.kernel = *kernelNamed(*text);
        break;
      case kMetric:
        if (!choice) return fail(name + " must be " + entry->expectedText() + ", not " + quotedText(*text));
        // The position in the list of choices becomes the enum value: maxHeight is second and
        // gives 1. Were the two orders to differ, a metric would silently stand for another.
        o.metric = static_cast<Metric>(*choice);
        metricGiven = true;
        break;
      case kShard:
        // A text that cannot be read leaves o.shard empty, which is how the next line knows of the
        // failure.
        o.shard = readShard(*text);
        if (!o.shard) return fail(name + ": " + quotedText(*text) + " is not " + entry->expectedText());
        break;
      // Just the name is kept, - included; reading the rows comes later.
      case kFrom: o.from = std::string(*text); break;
      case kLink:
        // An empty string means that the address will do. Otherwise the text is set after the
        // quoted address, so it has to read on from there.
        if (const std::string problem = linkBaseProblem(*text); !problem.empty()) {
          return fail(name + ": " + quotedText(*text, kShownPathLength) + " " + problem);
        }
        o.linkBase = std::string(*text);
        break;
      case kThrow: {
        std::string error;
        // The messages of readThrow begin with the option's name already, so it is not put in
        // front again.
        const std::optional<FlightParameters> parameters = readThrow(*text, error);
        if (!parameters) return fail(error);
        // Throws keep the order of the command line, which is also the order of their colours in
        // the plot if passed on unchanged; check() counts them.
        o.throws.push_back(*parameters);
        break;
      }
    }
  }
  // Comes before the test of --help, so an error of the reader wins over a request for the help
  // text.
  if (reader.failed()) return fail(reader.error());
  // These requests skip check(), so --help beside options that do not fit together still shows the
  // help.
  if (o.help || o.version || reading.listOptions) return reading;
  // Must come before check(), which takes best as the sign of a ranked run. An explicit --best N
  // is kept.
  if (o.refine && !o.best) o.best = 1;
  // --map m.png alone prints no rows; adding --rows, --json or --link brings them back, as the
  // last two would otherwise have nothing to act on.
  o.printRows = (!o.map && !o.plot) || rowsAsked || o.format == RowFormat::Json || o.linkBase;
  reading.error = check(o, metricGiven);
  return reading;
}

namespace {

// "  --velocity R  0 to 50 m/s, default 32", one line for each range.
std::string rangeLines() {
  std::string lines;
  for (const LaunchValue& value : kThrowValues) {
    // Copied into a std::string because %s needs a terminated text, which a string_view does not
    // promise.
    const std::string option = std::string(value.option) + " R";
    const std::string unit(value.unit);
    char line[128];
    // The name is padded to 13 characters: "--velocity R" has 12, so with the blank in the format
    // two blanks stand before the lowest value. A line too long for the buffer would be cut, not
    // overrun.
    std::snprintf(line, sizeof line, "  %-13s %g to %g %s, default %g\n", option.c_str(), value.lowest.toDouble(),
                  value.highest.toDouble(), unit.c_str(), value.defaultValue().toDouble());
    lines += line;
  }
  return lines;
}

}  // namespace

// Builds the text from the constants and tables that the parser and the flight code use, so
// limits, defaults and exit codes in it follow them. Numbers written out in the prose, such as the
// timings, do not.
std::string exploreHelp() {
  // Taken from the launch state of a default throw, so the help gives the height at which a flight
  // really starts.
  const std::string launchHeight = figureText(makeLaunchState(FlightParameters{}, PlotMode::Perspective).z.toDouble());
  const std::string step = figureText(kStepSeconds);
  const auto status = [](ExitStatus s) { return std::to_string(exitCode(s)); };
  // snprintf cuts what does not fit without a word, so a longer text below needs a larger buffer.
  char limits[896];
  // The written-out 5,503,716 is 51 * 46 * 46 * 51, the whole degrees and speeds of 0:50, 0:45,
  // 0:45 and 0:50. The casts are there because %llu takes exactly unsigned long long, whatever
  // type the constants have.
  std::snprintf(limits, sizeof limits,
                "Limits: at most %llu throws in one run (the whole integer-degree grid has\n"
                "5,503,716) and %llu values in one range, whose numbers have at most %llu\n"
                "digits each written out without an exponent (1e-401 has 401; a single value\n"
                "may have any number); a map takes at most %llu distinct values along each\n"
                "side.\n"
                "Memory does not grow with the number of throws: a few megabytes, and 8\n"
                "bytes more for each range value and 16 for each map cell (about 150 for each\n"
                "row of a map read back with --from).\n"
                "A throw costs well under a tenth of a millisecond of one core, and about a\n"
                "third of that in AVX-512 lanes: the whole integer-degree grid takes about\n"
                "100 CPU seconds in lanes and 240 with the scalar step.\n",
                static_cast<unsigned long long>(kMostThrows), static_cast<unsigned long long>(kMostAxisValues),
                static_cast<unsigned long long>(kMostRangeDigits), static_cast<unsigned long long>(kMostMapValues));
  // The ranges are written by rangeLines() and the other options by usageLines() from kOptions, so
  // a new entry in that table shows up here without a change to this text.
  return std::string(
             "Usage: boomerang-explore [options]\n"
             "\n"
             "Flies every throw of a grid of launch values, on every core, and prints one row\n"
             "per throw as CSV. The rows come in nested order, velocity outermost and lay\n"
             "down innermost, and are the same whatever the number of jobs. Each throw is\n"
             "flown as the program flies it, from " + launchHeight + " m above the ground in " + step +
             " s steps\n"
             "until it comes down; its row is the summary of boomerang-trace, with these\n"
             "fields:\n" +
             std::string(kSummaryFieldsHelp) +
             "\n"
             "Ranges (each A, A:B or A:B:STEP; value i is A + i * STEP, worked out exactly in\n"
             "decimal and then rounded to the nearest single-precision value; B is included\n"
             "when the steps reach it; a value not given keeps the program's default):\n"
             ) + rangeLines() + std::string(
             "  STEP defaults to 1. The whole integer-degree grid is\n"
             "  --velocity 0:50 --aim 0:45 --tilt 0:45 --lay-down 0:50.\n"
             "\n") +
         usageLines(kOptions, 16) + "\n" + limits +
         "\n"
#ifdef BOOMERANG_NO_PICTURES
         "This build draws no pictures: cairo was not found when it was built.\n"
         "\n"
#endif
         "A progress bar goes to stderr when it is a terminal. Ctrl-C stops at once; every\n"
         "row printed by then is complete. A reader that stops reading (as head does)\n"
         "ends it quietly, as it ends cat.\n"
         "Exit status: " + status(ExitStatus::Done) + " when done, " + status(ExitStatus::Failed) +
         " when the output or a picture cannot be written or\n"
         "memory runs out, " + status(ExitStatus::Refused) +
         " for bad options (a picture file that cannot be written among\n"
         "them), rows that --from cannot read or shards that are not whole, " + status(ExitStatus::Stopped) +
         " + N\n"
         "after signal N (" + status(stoppedBy(SIGINT)) + " after Ctrl-C).\n";
}

// Takes the whole table, launch values included, where the help passes kOptions alone.
std::string exploreOptionList() { return optionList(kTable); }

}  // namespace boomerang
