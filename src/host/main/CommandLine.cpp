// Option parsing for the executable, through the option reader that the tools
// share: every option with a value takes it either as --name=VALUE or as the
// next argument; a next argument that starts with "--" is taken for the next
// option, not for a value.
#include "host/main/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "host/common/LaunchValue.h"
#include "host/common/OptionReader.h"
#include "host/common/SafeFile.h"
#include "host/headless/KeyScriptFile.h"

namespace boomerang {

namespace {

// "a, b or c"
std::string either(std::initializer_list<const char*> choices) {
  std::string text;
  std::size_t i = 0;
  for (const char* choice : choices) {
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choice;
    ++i;
  }
  return text;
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

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat file {};
  if (path == "-") {
    if (fstat(STDOUT_FILENO, &file) != 0 || !(S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode))) {
      return std::nullopt;
    }
    return FileIdentity{file.st_dev, file.st_ino, {}};
  }
  if (stat(path.c_str(), &file) == 0 || lstat(path.c_str(), &file) == 0) return FileIdentity{file.st_dev, file.st_ino, {}};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || stat(folder.c_str(), &file) != 0) return std::nullopt;
  return FileIdentity{file.st_dev, file.st_ino, name};
}

// A decimal number, the whole text; nullopt for anything else.
std::optional<double> decimalNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "file.svg" or "file.PNG": the extension in lower case, else empty.
std::string pictureExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "png" || extension == "svg" ? extension : std::string();
}

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments)
      : reader_(std::vector<std::string_view>(arguments.begin(), arguments.end())) {}

  CommandLine run() {
    while (reader_.next()) {
      if (!option()) return line_;
    }
    if (!reader_.failed()) checkCombinations();
    if (!reader_.failed()) checkFiles();
    if (reader_.failed()) {
      line_.action = CommandLine::Action::Error;
      line_.error = reader_.error();
    }
    return line_;
  }

 private:
  void fail(const std::string& message) { reader_.fail(message); }
  bool given(std::string_view option) const { return reader_.given(option); }

  // Reads one option; false when the reading ends here (--help, --version).
  bool option() {
    HostOptions& o = line_.options;
    const std::string_view name = reader_.name();
    std::optional<std::string> v;
    if (name == "--help" || name == "-h" || name == "--version") {
      if (!reader_.flag(name == "-h" ? "--help" : name)) return true;
      line_.action = name == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return false;
    }
    if (name == "--fullscreen") {
      if (reader_.flag()) o.fullscreen = true;
    } else if (name == "--frontend") {
      if ((v = choice({"window", "terminal", "headless"}))) o.frontend = *v;
    } else if (name == "--png-size") {
      if ((v = choice({"source", "display"}))) o.pngDisplaySize = *v == "display";
    } else if (name == "--scale") {
      if ((v = choice({"sharp", "integer"}))) o.integerScaling = *v == "integer";
    } else if (name == "--speed") {
      if ((v = choice({"paced", "instant"}))) o.instant = *v == "instant";
    } else if (name == "--colour" || name == "--color") {
      if ((v = choice({"auto", "truecolor", "16"}, "--colour"))) o.colour = *v;
    } else if (name == "--pixels") {
      if ((v = choice({"auto", "blocks", "quadrants", "sextants", "braille"}))) o.pixels = *v;
    } else if (name == "--screenshot-dir") {
      if ((v = value("a folder"))) o.screenshotDir = *v;
    } else if (name == "--keys") {
      if ((v = value("a key script", {.mayBeEmpty = true}))) o.keys = *v;
    } else if (name == "--keys-file") {
      if ((v = value("a file name, or - for standard input"))) keysFile_ = *v;
    } else if (name == "--dump") {
      if ((v = output("a file name"))) o.dumpPath = *v;
    } else if (name == "--png") {
      if ((v = output("a file name"))) o.pngPath = *v;
    } else if (name == "--report") {
      if ((v = output("a file name, or - for standard output"))) o.reportPath = *v;
    } else if (name == "--gif") {
      if ((v = output("a file name, or - for standard output"))) o.gifPath = *v;
    } else if (name == "--view3d") {
      if ((v = output("a file name ending in .png or .svg"))) {
        const std::string extension = pictureExtension(*v);
        if (extension.empty()) {
          fail("--view3d: " + quotedText(*v) + " is not accepted, expected a file name ending in .png or .svg");
#ifndef BOOMERANG_HAVE_STUDY_PAINTER
        } else if (extension == "png") {
          fail("--view3d: this build paints no PNG (cairo was not found when it was built); name an .svg file");
#endif
        } else {
          o.view3dPath = *v;
        }
      }
    } else if (name == "--view3d-camera") {
      if ((v = value("AZIMUTH,ELEVATION[,DISTANCE] in degrees and metres"))) view3dCamera(*v);
    } else if (name == "--view3d-time") {
      if ((v = value("a time in seconds"))) {
        const std::optional<double> t = decimalNumber(*v);
        if (t && *t >= 0) {
          o.view3dTime = *t;
        } else {
          fail("--view3d-time: " + quotedText(*v) + " is not accepted, expected a time in seconds, 0 or more");
        }
      }
    } else if (name == "--view3d-size") {
      if ((v = value("WIDTHxHEIGHT in pixels"))) view3dSize(*v);
    } else if (name == "--gif-size") {
      if ((v = choice({"source", "display"}))) o.gifDisplaySize = *v == "display";
    } else if (name == "--gif-scale") {
      if ((v = value("a whole number from 1 to 8"))) {
        if (v->size() == 1 && (*v)[0] >= '1' && (*v)[0] <= '8') {
          o.gifScale = (*v)[0] - '0';
        } else {
          fail("--gif-scale: " + quotedText(*v) + " is not accepted, expected a whole number from 1 to 8");
        }
      }
    } else if (const LaunchValue* launch = findLaunchValue(name)) {
      if ((v = value(rangeText(*launch)))) {
        std::string error;
        if (const std::optional<Single> read = readLaunchValue(*launch, *v, error)) {
          o.launch.*(launch->member) = *read;
        } else {
          fail(error);
        }
      }
    } else if (reader_.isOption()) {
      reader_.refuseUnknown();
    } else {
      fail("unexpected argument " + quotedText(reader_.argument()) + " (the program takes options only)");
    }
    return true;
  }

  // --view3d-camera: azimuth, elevation from -90 to 90 and an optional
  // distance above 0.
  void view3dCamera(const std::string& text) {
    HostOptions& o = line_.options;
    std::vector<std::optional<double>> numbers;
    for (std::size_t start = 0;;) {
      const std::size_t comma = text.find(',', start);
      numbers.push_back(decimalNumber(std::string_view(text).substr(start, comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const bool read = (numbers.size() == 2 || numbers.size() == 3) &&
                      std::all_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.has_value(); });
    if (!read || *numbers[1] < -90 || *numbers[1] > 90 || (numbers.size() == 3 && !(*numbers[2] > 0))) {
      return fail("--view3d-camera: " + quotedText(text) +
                  " is not accepted, expected AZIMUTH,ELEVATION or AZIMUTH,ELEVATION,DISTANCE: degrees, the "
                  "elevation from -90 to 90, and metres above 0");
    }
    o.view3dCameraGiven = true;
    o.view3dAzimuth = *numbers[0];
    o.view3dElevation = *numbers[1];
    if (numbers.size() == 3) o.view3dDistance = *numbers[2];
  }

  // --view3d-size: WIDTHxHEIGHT, each from 16 to 8192.
  void view3dSize(const std::string& text) {
    HostOptions& o = line_.options;
    const std::size_t x = text.find('x');
    int width = 0, height = 0;
    const auto whole = [](std::string_view part, int& n) {
      const auto [at, error] = std::from_chars(part.data(), part.data() + part.size(), n);
      return !part.empty() && error == std::errc() && at == part.data() + part.size() && n >= 16 && n <= 8192;
    };
    if (x == std::string::npos || !whole(std::string_view(text).substr(0, x), width) ||
        !whole(std::string_view(text).substr(x + 1), height)) {
      return fail("--view3d-size: " + quotedText(text) +
                  " is not accepted, expected WIDTHxHEIGHT in pixels, each from 16 to 8192");
    }
    o.view3dWidth = width;
    o.view3dHeight = height;
  }

  // The option's value; nullopt after a failure.
  std::optional<std::string> value(const std::string& expected, OptionReader::ValueRules rules = {}) {
    const std::optional<std::string_view> text = reader_.value(expected, rules);
    return text ? std::optional<std::string>(*text) : std::nullopt;
  }

  // An output file's name, kept with its option in the order given.
  std::optional<std::string> output(const std::string& expected) {
    std::optional<std::string> path = value(expected);
    if (path) outputs_.emplace_back(std::string(reader_.name()), *path);
    return path;
  }

  std::optional<std::string> choice(std::initializer_list<const char*> choices, std::string_view canonical = {}) {
    std::optional<std::string> text = value(either(choices), {.canonical = canonical});
    if (!text) return std::nullopt;
    for (const char* c : choices) {
      if (*text == c) return text;
    }
    fail(std::string(reader_.name()) + ": " + quotedText(*text) + " is not accepted, expected " + either(choices));
    return std::nullopt;
  }

  void checkCombinations() {
    HostOptions& o = line_.options;
    if (given("--keys") && given("--keys-file")) {
      return fail("--keys and --keys-file cannot be used together");
    }
    const bool headlessAsked = given("--keys") || given("--keys-file") || !o.dumpPath.empty() ||
                               !o.pngPath.empty() || !o.reportPath.empty() || !o.gifPath.empty() ||
                               !o.view3dPath.empty();
    if (headlessAsked) {
      if (o.frontend.empty()) {
        o.frontend = "headless";
      } else if (o.frontend != "headless") {
        return fail("--keys, --keys-file, --dump, --png, --gif, --report and --view3d are for --frontend=headless, not "
                    "--frontend=" +
                    o.frontend);
      }
    }
    if (given("--png-size") && o.pngPath.empty()) return fail("--png-size goes with --png");
    if (given("--gif-scale") && o.gifPath.empty()) return fail("--gif-scale goes with --gif");
    if (given("--gif-size") && o.gifPath.empty()) return fail("--gif-size goes with --gif");
    for (const char* option : {"--view3d-camera", "--view3d-time", "--view3d-size"}) {
      if (given(option) && o.view3dPath.empty()) return fail(std::string(option) + " goes with --view3d");
    }
    // With no front-end named, whichever one starts takes what it can use;
    // a named one that would leave an option unused says so.
    if (o.frontend.empty()) return;
    const bool windowAsked = o.fullscreen || given("--scale") || given("--screenshot-dir");
    if (windowAsked && o.frontend != "window") {
      return fail("--fullscreen, --scale and --screenshot-dir are for --frontend=window, not --frontend=" + o.frontend);
    }
    const bool terminalAsked = given("--colour") || given("--pixels");
    if (terminalAsked && o.frontend != "terminal") {
      fail("--colour and --pixels are for --frontend=terminal, not --frontend=" + o.frontend);
    }
  }

  // The run would be wasted if its files could not be written at its end.
  void checkFiles() {
    HostOptions& o = line_.options;
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--dump", o.dumpPath},
                                       std::pair<const char*, const std::string&>{"--png", o.pngPath},
                                       std::pair<const char*, const std::string&>{"--report", o.reportPath},
                                       std::pair<const char*, const std::string&>{"--gif", o.gifPath},
                                       std::pair<const char*, const std::string&>{"--view3d", o.view3dPath}}) {
      if (path.empty() || path == "-") continue;  // "-": standard output
      if (const int why = whyNotWritable(path); why != 0) {
        return fail(std::string(option) + ": cannot write " + shownText(path, kShownPathLength) + ": " + std::strerror(why));
      }
    }
    // Two outputs into one file would leave only the last one written.
    std::vector<std::optional<FileIdentity>> identities;
    for (const auto& [option, path] : outputs_) identities.push_back(identityOf(path));
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
      for (std::size_t j = i + 1; j < outputs_.size(); ++j) {
        const auto& [first, firstPath] = outputs_[i];
        const auto& [second, secondPath] = outputs_[j];
        if (firstPath == "-" && secondPath == "-") {
          return fail(first + " - and " + second + " - cannot both write to standard output");
        }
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
      if (!readKeyScriptFile(keysFile_, o.keys, error)) return fail("--keys-file: " + error);
      o.keysFile = keysFile_ == "-" ? "standard input" : keysFile_;
    }
  }

  OptionReader reader_;
  CommandLine line_;
  std::string keysFile_;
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
      "\n"
      "  --frontend=window|terminal|headless  where the program runs\n"
      "  --speed paced|instant   grow each plot at 60 drawings a second (paced,\n"
      "                          the default), or show it at once\n"
      "  --fullscreen            window: start in fullscreen (Alt+Enter toggles)\n"
      "  --scale sharp|integer   window: fill the window at 4:3 with even pixels\n"
      "                          (sharp), or whole pixel blocks with bars\n"
      "  --screenshot-dir DIR    window: where Print Screen saves boomerang-NNN.png\n"
      "                          (1600 x 1200, 4:3)\n"
      "  --colour auto|truecolor|16  terminal: the colours to use (also --color)\n"
      "  --pixels auto|blocks|quadrants|sextants|braille  terminal: the cells that\n"
      "                          draw a plot's pixels\n"
      "  --keys SCRIPT           headless: the keys to type, e.g. 'xx6' or\n"
      "                          'xx120<Enter>6'; named keys in angle brackets:\n"
      "                          <Enter> <Esc> <Backspace> <Tab> <Left> <Right>\n"
      "                          <Up> <Down> <Home> <End> <Ins> <Del> <PgUp>\n"
      "                          <PgDn> <CtrlLeft> <CtrlRight> <CtrlHome>\n"
      "                          <CtrlEnd> <CtrlPgDn> <F1>..<F10> <CtrlC>\n"
      "                          <CtrlBreak> <lt> (a \"<\"), <code N>; <poll N>\n"
      "                          before a key types it after N empty polls\n"
      "  --keys-file FILE        headless: the key script from a file of at most\n"
      "                          16 MiB, or - for standard input (line ends are\n"
      "                          ignored)\n"
      "  --dump FILE             headless: the final screen as a text dump (- for\n"
      "                          standard output)\n"
      "  --png FILE              headless: the final screen as a PNG picture (-\n"
      "                          for standard output)\n"
      "  --png-size source|display  headless: the screen's own pixels (320 x 200\n"
      "                          or 640 x 200), or the 4:3 picture of 1600 x 1200\n"
      "  --report FILE           headless: the readout of every flight as JSON\n"
      "                          lines, - for standard output: plotMode, the\n"
      "                          fields of the trace tool's summary (outcome\n"
      "                          also abandoned), verdict and lines\n"
      "  --gif FILE              headless: the session's screens as an animated GIF\n"
      "                          of 640 x 480, the 4:3 picture (a 320-pixel screen\n"
      "                          at double width, each row 2 or 3 rows high), in\n"
      "                          the 16 colours: a plot's drawings at 60 a second,\n"
      "                          other screens for 0.5 s, the last one 3 s more\n"
      "                          (- for standard output)\n"
      "  --gif-size source|display  headless: the GIF at 640 x 200, a row for each\n"
      "                          row of the screen, or the 4:3 picture (the default)\n"
      "  --gif-scale N           headless: the GIF N times as wide and as high\n"
      "                          (1 to 8)\n"
      "  --view3d FILE           headless: the study view of the session's throws\n"
      "                          (the last 8, the current one on top) after the\n"
      "                          last key, PNG or SVG by the file's extension\n"
      "  --view3d-camera AZIMUTH,ELEVATION[,DISTANCE]  headless: the study view's\n"
      "                          camera in degrees (0,0 the front view, 0,90 the\n"
      "                          top view), orthographic, or in perspective from\n"
      "                          DISTANCE metres; by default the view angle in\n"
      "                          perspective, framing the throws\n"
      "  --view3d-time T         headless: mark where the throw is at T seconds,\n"
      "                          with its height, speed and distance\n"
      "  --view3d-size WxH       headless: the study view's size, 1600x1200 unless\n"
      "                          given (16 to 8192 each)\n"
      "  --help                  this text\n"
      "  --version               the program's version\n"
      "\n"
      "The launch values on the menu at the start, as decimal numbers rounded to\n"
      "single precision the way boomerang-trace rounds them:\n";
  for (const LaunchValue& value : kLaunchValues) {
    const std::string option = std::string(value.option) + " V";
    const std::string unit(value.unit);
    char line[128];
    std::snprintf(line, sizeof line, "  %-22s  %g to %g %s, default %g\n", option.c_str(), value.lowest.toDouble(),
                  value.highest.toDouble(), unit.c_str(), value.defaultValue().toDouble());
    text += line;
  }
  text +=
      "\n"
      "--keys, --keys-file, --dump, --png, --gif, --report and --view3d choose the\n"
      "headless front-end.\n"
      "An option marked for one front-end is an error with another one named.\n"
      "Files are written whole or not at all: a failed write leaves the file as\n"
      "it was.\n"
      "Exit status: 0 at a normal end, 1 after a fault report or when a file or\n"
      "the output could not be written, 2 for a bad command line or when nothing\n"
      "can run, 130 after a break (Ctrl-C while a number is typed), 128+N when\n"
      "signal N ends the program.\n";
  return text;
}

}  // namespace boomerang
