// Option parsing for the executable, through the option reader that the tools
// share: every option with a value takes it either as --name=VALUE or as the
// next argument; a next argument that starts with "--" is taken for the next
// option, not for a value. Each option is one entry of kOptions, which the
// reading, the checks of which front-end an option is for and the usage text
// all go by.
#include "host/main/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "host/common/LaunchValue.h"
#include "host/common/OptionReader.h"
#include "host/common/PictureFormat.h"
#include "host/common/SafeFile.h"
#include "host/headless/KeyScriptFile.h"
#include "study/StudyScene.h"

namespace boomerang {

namespace {

// Every option of the program but the launch values (they come from their
// own table), in the order of the usage text.
enum Option : int {
  // Each value is the id of one entry in kOptions; Reader::option casts the id back to this type
  // and switches on it, so a new option needs a value here, an entry there and a case in the
  // switch.
  kFrontend, kSpeed, kFullscreen, kScale, kScreenshotDir, kColour, kPixels, kKeys, kKeysFile, kDump, kPng,
  kPngSize, kGif, kGifSize, kGifScale, kReport, kView3d, kView3dCamera, kView3dTime, kView3dSize, kHelp, kVersion,
  kListOptions,
};

// The checks in checkCombinations read their rules from these fields. An entry with
// choosesFrontend settles the front-end when none is named; one with goesWith is refused unless
// that other option is given too; excludes names an option that may not appear beside it, and
// marking one side of the pair is enough. An entry with only a frontend, such as --scale, is
// refused once a different front-end is settled, and one with no frontend at all, such as --speed,
// goes with any of them.
constexpr OptionEntry kOptions[] = {
    {.id = kFrontend, .name = "--frontend", .kind = ValueKind::Choice, .choices = "window terminal headless",
     .help = "where the program runs", .joinedInUsage = true},
    {.id = kSpeed, .name = "--speed", .kind = ValueKind::Choice, .choices = "paced instant",
     .help = "grow each plot at 60 drawings a second (paced,\n"
             "the default), or show it at once"},
    {.id = kFullscreen, .name = "--fullscreen", .help = "start in fullscreen (Alt+Enter toggles)",
     .frontend = "window"},
    {.id = kScale, .name = "--scale", .kind = ValueKind::Choice, .choices = "sharp integer",
     .help = "fill the window at 4:3 with even pixels\n"
             "(sharp), or whole pixel blocks with bars",
     .frontend = "window"},
    {.id = kScreenshotDir, .name = "--screenshot-dir", .kind = ValueKind::Folder, .value = "DIR",
     .expected = "a folder",
     .help = "where Print Screen saves boomerang-NNN.png\n"
             "(1600 x 1200, 4:3)",
     .frontend = "window"},
    {.id = kColour, .name = "--colour", .kind = ValueKind::Choice, .choices = "auto truecolor 16",
     .help = "the colours to use", .frontend = "terminal", .alias = "--color"},
    {.id = kPixels, .name = "--pixels", .kind = ValueKind::Choice, .choices = "auto blocks quadrants sextants braille",
     .help = "the cells that\n"
             "draw a plot's pixels",
     .frontend = "terminal"},
    {.id = kKeys, .name = "--keys", .kind = ValueKind::Text, .value = "SCRIPT", .expected = "a key script",
     .help = "the keys to type, e.g. 'xx6' or\n"
             "'xx120<Enter>6'; named keys in angle brackets:\n"
             "<Enter> <Esc> <Backspace> <Tab> <Left> <Right>\n"
             "<Up> <Down> <Home> <End> <Ins> <Del> <PgUp>\n"
             "<PgDn> <CtrlLeft> <CtrlRight> <CtrlHome>\n"
             "<CtrlEnd> <CtrlPgDn> <F1>..<F10> <CtrlC>\n"
             "<CtrlBreak> <lt> (a \"<\"), <code N>; <poll N>\n"
             "before a key types it after N empty polls",
     .frontend = "headless", .choosesFrontend = true, .mayBeEmpty = true},
    {.id = kKeysFile, .name = "--keys-file", .kind = ValueKind::File, .value = "FILE",
     .expected = "a file name, or - for standard input",
     .help = "the key script from a file of at most\n"
             "16 MiB, or - for standard input (line ends are\n"
             "ignored)",
     .frontend = "headless", .excludes = "--keys", .choosesFrontend = true, .standardStream = true},
    {.id = kDump, .name = "--dump", .kind = ValueKind::File, .value = "FILE", .expected = "a file name",
     .help = "the final screen as a text dump (- for\n"
             "standard output)",
     .frontend = "headless", .choosesFrontend = true, .standardStream = true},
    {.id = kPng, .name = "--png", .kind = ValueKind::File, .choices = "png", .value = "FILE",
     .expected = "a file name",
     .help = "the final screen as a PNG picture (-\n"
             "for standard output)",
     .frontend = "headless", .choosesFrontend = true, .standardStream = true},
    {.id = kPngSize, .name = "--png-size", .kind = ValueKind::Choice, .choices = "source display",
     .help = "the screen's own pixels (320 x 200\n"
             "or 640 x 200), or the 4:3 picture of 1600 x 1200",
     .frontend = "headless", .goesWith = "--png"},
    {.id = kGif, .name = "--gif", .kind = ValueKind::File, .choices = "gif", .value = "FILE",
     .expected = "a file name, or - for standard output",
     .help = "the session's screens as an animated GIF\n"
             "of 640 x 480, the 4:3 picture (a 320-pixel screen\n"
             "at double width, each row 2 or 3 rows high), in\n"
             "the 16 colours: a plot's drawings at 60 a second,\n"
             "other screens for 0.5 s, the last one 3 s more\n"
             "(- for standard output)",
     .frontend = "headless", .choosesFrontend = true, .standardStream = true},
    {.id = kGifSize, .name = "--gif-size", .kind = ValueKind::Choice, .choices = "source display",
     .help = "the GIF at 640 x 200, a row for each\n"
             "row of the screen, or the 4:3 picture (the default)",
     .frontend = "headless", .goesWith = "--gif"},
    {.id = kGifScale, .name = "--gif-scale", .kind = ValueKind::WholeNumber, .value = "N", .most = 8,
     .help = "the GIF N times as wide and as high\n"
             "(1 to 8)",
     .frontend = "headless", .goesWith = "--gif"},
    {.id = kReport, .name = "--report", .kind = ValueKind::File, .value = "FILE",
     .expected = "a file name, or - for standard output",
     .help = "the readout of every flight as JSON\n"
             "lines, - for standard output: plotMode, the\n"
             "fields of the trace tool's summary (outcome\n"
             "also abandoned), verdict and lines",
     .frontend = "headless", .choosesFrontend = true, .standardStream = true},
    {.id = kView3d, .name = "--view3d", .kind = ValueKind::File, .choices = "png svg", .value = "FILE",
     .expected = "a file name ending in .png or .svg",
     .help = "the study view of the session's throws\n"
             "(the last 8, the current one on top) after the\n"
             "last key, PNG or SVG by the file's extension",
     .frontend = "headless", .choosesFrontend = true},
    {.id = kView3dCamera, .name = "--view3d-camera", .kind = ValueKind::Text, .value = "AZIMUTH,ELEVATION[,DISTANCE]",
     .expected = "AZIMUTH,ELEVATION[,DISTANCE] in degrees and metres",
     .help = "the study view's camera in degrees (0,0\n"
             "the front view, 0,90 the top view), orthographic,\n"
             "or in perspective from DISTANCE metres; by default\n"
             "the view angle in perspective, framing the throws",
     .frontend = "headless", .goesWith = "--view3d"},
    {.id = kView3dTime, .name = "--view3d-time", .kind = ValueKind::Text, .value = "T",
     .expected = "a time in seconds",
     .help = "mark where the throw is at T seconds,\n"
             "with its height, speed and distance",
     .frontend = "headless", .goesWith = "--view3d"},
    {.id = kView3dSize, .name = "--view3d-size", .kind = ValueKind::Text, .value = "WxH",
     .expected = "WIDTHxHEIGHT in pixels",
     // The figures as kStudySideLeast and kStudySideMost give them (checked below).
     .help = "the study view's size, 1600x1200 unless\n"
             "given (16 to 8192 each)",
     .frontend = "headless", .goesWith = "--view3d"},
    {.id = kHelp, .name = "--help", .help = "this text", .alias = "-h"},
    {.id = kVersion, .name = "--version", .help = "the program's version"},
    {.id = kListOptions, .name = "--list-options", .hidden = true},
};

// Puts the options and the launch values in one table for lookups and for --list-options.
// Reader::option asks it for a launch value first and for an entry of kOptions second.
constexpr OptionTable kTable{.entries = kOptions, .launchValues = kLaunchValues};

// A decimal number, the whole text; nullopt for anything else.
std::optional<double> decimalNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so comparing with the end refuses
  // "1.5x" as a whole instead of reading 1.5. It also reads "inf" and "nan" as numbers, which is
  // why isfinite is needed; "1e999" is already refused as out of range.
  if (text.empty() || error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The names of the options that `keep` keeps, "--a, --b and --c".
template <typename Keep>
std::string namesOf(Keep keep) {
  std::vector<std::string_view> names;
  for (const OptionEntry& entry : kOptions) {
    if (keep(entry)) names.push_back(entry.name);
  }
  return either(names, "and");
}

// `text` in lines of at most 78 characters, broken at spaces.
std::string wrapped(const std::string& text) {
  std::string lines, line;
  std::size_t start = 0;
  while (start < text.size()) {
    // With no further space find gives npos, which min turns into the text's end, so the last word
    // needs no case of its own; start then moves past the end and the loop stops.
    const std::size_t space = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, space - start);
    // The 1 is the space that would join the word to the line: after 70 characters a word of 7
    // still fits (78), one of 8 starts a new line. A single word longer than 78 is kept whole on
    // its own line.
    if (!line.empty() && line.size() + 1 + word.size() > 78) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = space + 1;
  }
  return lines + line + "\n";
}

// What an output path stands for, whatever its spelling: an existing file
// (through any link) by its device and inode, a file still to be made by
// its folder's and its own name. Standard output ("-") is the file it was
// opened on when that is a regular file or a pipe; a terminal or a device
// is nothing that another output could be mistaken for.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // in the folder (device, inode) for a file not made yet
  bool operator==(const FileIdentity&) const = default;
};

// Gives nullopt when there is nothing to compare by, such as standard output on a terminal or a
// path whose folder does not exist. The caller has to treat that as "matches no other output".
std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat file {};
  if (path == "-") {
    if (fstat(STDOUT_FILENO, &file) != 0 || !(S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode))) {
      return std::nullopt;
    }
    return FileIdentity{file.st_dev, file.st_ino, {}};
  }
  // stat follows links, so a link and its target give the same identity. When stat fails, lstat
  // still finds a link whose target does not exist, and the link itself then serves as the
  // identity.
  if (stat(path.c_str(), &file) == 0 || lstat(path.c_str(), &file) == 0) return FileIdentity{file.st_dev, file.st_ino, {}};
  const std::size_t slash = path.rfind('/');
  // A file not made yet is told apart by its folder's identity and its last name part. "a.png"
  // gives folder "." and name "a.png", and so does "./a.png", so the two compare equal; "/a.png"
  // gives "/" because the text before its slash is empty.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The name is empty when the path ends in a slash; such a path names no file to be made.
  if (name.empty() || stat(folder.c_str(), &file) != 0) return std::nullopt;
  return FileIdentity{file.st_dev, file.st_ino, name};
}

// Turns one argument list into one CommandLine. The first pass stores values in line_ or, where
// they need a later look, in the members below it; the checks then run over the complete set.
// Errors are held by reader_, so a method reports one with fail() and returns, and its caller asks
// reader_.failed() whether to go on.
class Reader {
 public:
  // The views point into the strings of `arguments`, which therefore have to outlive the reader.
  // In parseCommandLine they do, since the Reader lives only for that one expression.
  explicit Reader(const std::vector<std::string>& arguments)
      : reader_(std::vector<std::string_view>(arguments.begin(), arguments.end())) {}

  CommandLine run() {
    while (reader_.next()) {
      // False means that --help, --version or --list-options settled the action, so the arguments
      // after it are not read and none of the checks below run. An option in error returns true
      // instead, and is noticed through failed() after the loop.
      if (!option()) return line_;
    }
    // The order matters: checkCombinations settles the front-end, so an option for the wrong one
    // is reported before its value is looked at, and checkFiles comes last because it touches the
    // file system and may read standard input.
    if (!reader_.failed()) checkCombinations();
    if (!reader_.failed()) checkView3d();
    if (!reader_.failed()) checkFiles();
    if (reader_.failed()) {
      // Options read before the error stay in line_.options, so they mean something only when the
      // action is Run.
      line_.action = CommandLine::Action::Error;
      line_.error = reader_.error();
    }
    return line_;
  }

 private:
  void fail(const std::string& message) { reader_.fail(message); }
  bool given(std::string_view option) const { return reader_.given(option); }

  // Reads one option; false when the reading ends here (--help, --version,
  // --list-options).
  bool option() {
    HostOptions& o = line_.options;
    if (const LaunchValue* launch = kTable.findLaunchValue(reader_.name())) {
      if (const std::optional<std::string_view> text = reader_.value(rangeText(*launch))) {
        std::string error;
        if (const std::optional<Single> read = readLaunchValue(*launch, *text, error)) {
          // The table entry holds a pointer to a member, which picks the field of o.launch to set;
          // a new launch value therefore needs no case in the switch below.
          o.launch.*(launch->member) = *read;
        } else {
          fail(error);
        }
      }
      return true;
    }
    const OptionEntry* entry = kTable.find(reader_.name());
    if (entry == nullptr) {
      // Tells a misspelt option from a stray word, so that each gets a message that fits.
      if (reader_.isOption()) {
        reader_.refuseUnknown();
      } else {
        fail("unexpected argument " + quotedText(reader_.argument()) + " (the program takes options only)");
      }
      return true;
    }
    const std::optional<std::string_view> taken = reader_.take(*entry);
    // Without a value there is nothing to store; whether that was an error is known to reader_,
    // which run() asks.
    if (!taken) return true;
    const std::string v(*taken);
    // Checked before the switch, so that the cases below can compare with a single word: once
    // "source" and "display" are the only texts left, v == "display" decides between them.
    if (entry->kind == ValueKind::Choice && !entry->choiceIndex(v)) {
      fail(std::string(reader_.name()) + ": " + quotedText(v) + " is not accepted, expected " + entry->expectedText());
      return true;
    }
    switch (static_cast<Option>(entry->id)) {
      case kHelp: line_.action = CommandLine::Action::Help; return false;
      case kVersion: line_.action = CommandLine::Action::Version; return false;
      case kListOptions: line_.action = CommandLine::Action::ListOptions; return false;
      case kFullscreen: o.fullscreen = true; break;
      case kFrontend: o.frontend = v; break;
      case kPngSize: o.pngDisplaySize = v == "display"; break;
      case kScale: o.integerScaling = v == "integer"; break;
      case kSpeed: o.instant = v == "instant"; break;
      case kColour: o.colour = v; break;
      case kPixels: o.pixels = v; break;
      case kScreenshotDir: o.screenshotDir = v; break;
      case kKeys: o.keys = v; break;
      // Only the name is kept here. The script is read at the end of checkFiles, once the rest of
      // the command line has been accepted.
      case kKeysFile: keysFile_ = v; break;
      case kDump: o.dumpPath = output(v); break;
      case kPng: o.pngPath = output(v); break;
      case kReport: o.reportPath = output(v); break;
      case kGif: o.gifPath = output(v); break;
      case kGifSize: o.gifDisplaySize = v == "display"; break;
      // The study view's values are read once the front-end is settled
      // (checkView3d), so that an option for another front-end says so first.
      case kView3d: o.view3dPath = output(v); break;
      case kView3dCamera: view3dCamera_ = v; break;
      case kView3dTime: view3dTime_ = v; break;
      case kView3dSize: view3dSize_ = v; break;
      case kGifScale:
        // Takes exactly one digit from 1 to the entry's `most`, here 8: "8" gives '8' - '0' = 8,
        // while "0", "9", "08" and "10" are refused. The length of one also means that raising
        // `most` above 9 would need a different reading here.
        if (v.size() == 1 && v[0] >= '1' && v[0] - '0' <= entry->most) {
          o.gifScale = v[0] - '0';
        } else {
          fail(std::string(entry->name) + ": " + quotedText(v) + " is not accepted, expected " + entry->expectedText());
        }
        break;
    }
    return true;
  }

  // Stops at the first value that is not accepted, in the order path, camera, time, size. A value
  // that was not given leaves the default in HostOptions. checkCombinations has already made sure
  // that camera, time and size come with --view3d.
  void checkView3d() {
    HostOptions& o = line_.options;
    if (!o.view3dPath.empty()) {
      const std::optional<PictureFormat> format = pictureFormatOf(o.view3dPath);
      if (!format) {
        return fail("--view3d: " + quotedText(o.view3dPath) +
                    " is not accepted, expected a file name ending in .png or .svg");
      }
#ifndef BOOMERANG_HAVE_STUDY_PAINTER
      // Refused before the run starts, since a build without the painter could not make the
      // picture at its end; an SVG is still accepted.
      if (*format == PictureFormat::Png) {
        return fail("--view3d: this build paints no PNG (cairo was not found when it was built); name an .svg file");
      }
#endif
      o.view3dSvg = *format == PictureFormat::Svg;
    }
    if (view3dCamera_) view3dCamera(*view3dCamera_);
    // view3dCamera returns nothing, so its failure can only be seen in reader_.
    if (reader_.failed()) return;
    if (view3dTime_) {
      const std::optional<double> t = decimalNumber(*view3dTime_);
      // decimalNumber lets negative numbers through, so the lower limit is tested here; 0, the
      // start of the throw, is accepted.
      if (!t || *t < 0) {
        return fail("--view3d-time: " + quotedText(*view3dTime_) +
                    " is not accepted, expected a time in seconds, 0 or more");
      }
      o.view3dTime = *t;
    }
    if (view3dSize_) view3dSize(*view3dSize_);
  }

  // --view3d-camera: azimuth, elevation from -90 to 90 and an optional
  // distance above 0.
  void view3dCamera(const std::string& text) {
    HostOptions& o = line_.options;
    std::vector<std::optional<double>> numbers;
    for (std::size_t start = 0;;) {
      const std::size_t comma = text.find(',', start);
      // After the last comma find gives npos, and substr cuts the overlong count at the text's
      // end, so the last part needs no case of its own. "30,20" gives two numbers; "30,20," gives
      // a third part that is empty, reads as nullopt and gets the whole text refused.
      numbers.push_back(decimalNumber(std::string_view(text).substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const bool read = (numbers.size() == 2 || numbers.size() == 3) &&
                      std::all_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.has_value(); });
    // `read` has to come first: the dereferences after it are valid only when there are two or
    // three parts and each is a number. The azimuth has no limits beyond being finite.
    if (!read || *numbers[1] < -90 || *numbers[1] > 90 || (numbers.size() == 3 && !(*numbers[2] > 0))) {
      return fail("--view3d-camera: " + quotedText(text) +
                  " is not accepted, expected AZIMUTH,ELEVATION or AZIMUTH,ELEVATION,DISTANCE: degrees, the "
                  "elevation from -90 to 90, and metres above 0");
    }
    // With two numbers the distance stays empty, which stands for the orthographic view; with
    // three it is the distance for the perspective.
    o.view3dCamera = GivenCamera{*numbers[0], *numbers[1], numbers.size() == 3 ? numbers[2] : std::nullopt};
  }

  // --view3d-size: WIDTHxHEIGHT, each from kStudySideLeast to kStudySideMost.
  void view3dSize(const std::string& text) {
    // The help in kOptions spells these figures out as text, so changing a constant without the
    // help stops the build here.
    static_assert(kStudySideLeast == 16 && kStudySideMost == 8192 && SceneRequest{}.width == 1600 &&
                      SceneRequest{}.height == 1200,
                  "--view3d-size's help gives the sides' limits and the default size");
    HostOptions& o = line_.options;
    const std::size_t x = text.find('x');
    int width = 0, height = 0;
    // Accepts a part only when all of it is a whole number within the limits. A number too large
    // for int is reported by from_chars as an error, and a negative one is read but falls below
    // the least side.
    const auto whole = [](std::string_view part, int& n) {
      const auto [at, error] = std::from_chars(part.data(), part.data() + part.size(), n);
      return !part.empty() && error == std::errc() && at == part.data() + part.size() && n >= kStudySideLeast && n <= kStudySideMost;
    };
    // The text is split at its first "x": "800x600" gives 800 and 600. A second "x" stays in the
    // height's part and is refused there, as in "800x600x2". The npos test has to come first,
    // since the parts are cut by that position.
    if (x == std::string::npos || !whole(std::string_view(text).substr(0, x), width) ||
        !whole(std::string_view(text).substr(x + 1), height)) {
      return fail("--view3d-size: " + quotedText(text) +
                  " is not accepted, expected WIDTHxHEIGHT in pixels, each from " + std::to_string(kStudySideLeast) +
                  " to " + std::to_string(kStudySideMost));
    }
    o.view3dWidth = width;
    o.view3dHeight = height;
  }

  // An output file's name, kept with its option in the order given.
  std::string output(const std::string& path) {
    // Has to be called while its option is still the current one, because the name is taken from
    // reader_. checkFiles later compares these pairs with each other.
    outputs_.emplace_back(std::string(reader_.name()), path);
    return path;
  }

  // The options marked for one front-end and given say which one they
  // are for: those that choose it, when none is named, choose it; with
  // another one named, they are an error, as are the others for one
  // front-end once a front-end is named.
  void checkCombinations() {
    HostOptions& o = line_.options;
    for (const OptionEntry& entry : kOptions) {
      // Runs before the front-end is settled, so that a clash such as --keys with --keys-file is
      // reported first. It also keeps the two from competing for o.keys, which both of them fill.
      if (!entry.excludes.empty() && given(entry.name) && given(entry.excludes)) {
        return fail(std::string(entry.excludes) + " and " + std::string(entry.name) + " cannot be used together");
      }
    }
    for (const OptionEntry& entry : kOptions) {
      if (!entry.choosesFrontend || !given(entry.name)) continue;
      if (o.frontend.empty()) {
        // The first such option given settles the front-end, and from then on it counts as named:
        // the options after it are compared with it, and so are those in the last loop below. With
        // --dump alone this gives "headless".
        o.frontend = entry.frontend;
      } else if (o.frontend != entry.frontend) {
        return fail(namesOf([&](const OptionEntry& e) { return e.choosesFrontend && e.frontend == entry.frontend; }) +
                    " are for --frontend=" + std::string(entry.frontend) + ", not --frontend=" + o.frontend);
      }
    }
    for (const OptionEntry& entry : kOptions) {
      // --png-size without --png would have no effect, so it is refused whichever front-end is
      // used.
      if (!entry.goesWith.empty() && given(entry.name) && !given(entry.goesWith)) {
        return fail(std::string(entry.name) + " goes with " + std::string(entry.goesWith));
      }
    }
    // With no front-end named, whichever one starts takes what it can use;
    // a named one that would leave an option unused says so.
    if (o.frontend.empty()) return;
    for (const OptionEntry& entry : kOptions) {
      // Options that choose a front-end were compared above, and those with goesWith depend on an
      // option that was. For the rest, "--fullscreen --dump f" shows the effect: --dump has
      // settled "headless", so --fullscreen fails with a message that lists --fullscreen, --scale
      // and --screenshot-dir as being for the window.
      if (entry.frontend.empty() || entry.choosesFrontend || !entry.goesWith.empty()) continue;
      if (given(entry.name) && o.frontend != entry.frontend) {
        return fail(namesOf([&](const OptionEntry& e) {
                      return e.frontend == entry.frontend && !e.choosesFrontend && e.goesWith.empty();
                    }) +
                    " are for --frontend=" + std::string(entry.frontend) + ", not --frontend=" + o.frontend);
      }
    }
  }

  // The run would be wasted if its files could not be written at its end.
  void checkFiles() {
    HostOptions& o = line_.options;
    // The pairs hold references to the paths in line_.options, so no path is copied. An option
    // that was not given has an empty path and is skipped.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--dump", o.dumpPath},
                                       std::pair<const char*, const std::string&>{"--png", o.pngPath},
                                       std::pair<const char*, const std::string&>{"--report", o.reportPath},
                                       std::pair<const char*, const std::string&>{"--gif", o.gifPath},
                                       std::pair<const char*, const std::string&>{"--view3d", o.view3dPath}}) {
      if (path.empty() || path == "-") continue;  // "-": standard output
      // The result is an errno value, 0 when the file can be written, so strerror can give the
      // reason.
      if (const int why = whyNotWritable(path); why != 0) {
        return fail(std::string(option) + ": cannot write " + shownText(path, kShownPathLength) + ": " + std::strerror(why));
      }
    }
    // Two outputs into one file would leave only the last one written.
    std::vector<std::optional<FileIdentity>> identities;
    // Keeps the order of outputs_, so that one index serves both lists below.
    for (const auto& [option, path] : outputs_) identities.push_back(identityOf(path));
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
      for (std::size_t j = i + 1; j < outputs_.size(); ++j) {
        const auto& [first, firstPath] = outputs_[i];
        const auto& [second, secondPath] = outputs_[j];
        // Tested by the text and before the identities, because on a terminal "-" has no identity
        // and two of them would pass unnoticed.
        if (firstPath == "-" && secondPath == "-") {
          return fail(first + " - and " + second + " - cannot both write to standard output");
        }
        // Two empty optionals compare equal, so the first test is needed to keep two outputs
        // without an identity from counting as one file. The comparison catches "out.gif" beside
        // "./out.gif", and also "-" beside "x.png" when standard output is redirected into x.png.
        if (identities[i] && identities[i] == identities[j]) {
          return fail(first + (firstPath == "-" ? " -" : "") + " and " + second + (secondPath == "-" ? " -" : "") +
                      " name the same file");
        }
      }
    }
    if (given("--screenshot-dir")) {
      if (const int why = whyNotWritableFolder(o.screenshotDir); why != 0) {
        return fail("--screenshot-dir: cannot save in " + shownText(o.screenshotDir, kShownPathLength) + ": " +
                    std::strerror(why));
      }
    }
    if (given("--keys-file")) {
      std::string error;
      // Comes after all the other checks, so that a command line refused for another reason does
      // not use up standard input first. The script goes into the same field that --keys fills, so
      // what follows need not know where it came from; keysFile keeps the name of the source.
      if (!readKeyScriptFile(keysFile_, o.keys, error)) return fail("--keys-file: " + error);
      o.keysFile = keysFile_ == "-" ? "standard input" : keysFile_;
    }
  }

  OptionReader reader_;
  CommandLine line_;
  std::string keysFile_;
  std::optional<std::string> view3dCamera_, view3dTime_, view3dSize_;  // as given, read by checkView3d
  std::vector<std::pair<std::string, std::string>> outputs_;  // option and file, as given
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) { return Reader(arguments).run(); }

std::string usageText() {
  std::string text =
      "usage: boomerang [options]\n"
      "\n"
      "A boomerang flight simulator. With no options it opens a window when a\n"
      "display is available, else it runs in the terminal.\n"
      "\n" +
      usageLines(kOptions, 26) +
      "\n"
      "The launch values on the menu at the start, as decimal numbers rounded to\n"
      "single precision the way boomerang-trace rounds them:\n";
  for (const LaunchValue& value : kLaunchValues) {
    const std::string option = std::string(value.option) + " V";
    const std::string unit(value.unit);
    char line[128];
    // The option with its " V" is padded to 22 characters so that the ranges line up. snprintf
    // cuts a line at 127 characters instead of writing past the buffer.
    std::snprintf(line, sizeof line, "  %-22s  %g to %g %s, default %g\n", option.c_str(), value.lowest.toDouble(),
                  value.highest.toDouble(), unit.c_str(), value.defaultValue().toDouble());
    text += line;
  }
  // Relies on kOptions holding at least one entry that chooses a front-end; without one the
  // dereference would be invalid. The sentence built below names the options that choose the same
  // front-end as this first one.
  const OptionEntry& chooser = *std::find_if(std::begin(kOptions), std::end(kOptions),
                                             [](const OptionEntry& e) { return e.choosesFrontend; });
  text += '\n';
  text += wrapped(namesOf([&](const OptionEntry& e) { return e.choosesFrontend && e.frontend == chooser.frontend; }) +
                  " choose the " + std::string(chooser.frontend) + " front-end.");
  text +=
          "An option marked for one front-end is an error with another one named.\n"
          "Files are written whole or not at all: a failed write leaves the file as\n"
          "it was.\n"
          "Exit status: 0 at a normal end, 1 after a fault report or when a file or\n"
          "the output could not be written, 2 for a bad command line or when nothing\n"
          "can run, 130 after a break (Ctrl-C while a number is typed), 128+N when\n"
          "signal N ends the program.\n";
  return text;
}

std::string optionListText() { return optionList(kTable); }

}  // namespace boomerang
