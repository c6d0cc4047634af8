// Option parsing for the executable. Every option with a value takes it
// either as --name=VALUE or as the next argument; a next argument that starts
// with "--" is taken for the next option, not for a value.
#include "host/main/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>

#include "host/common/LaunchValue.h"
#include "host/common/SafeFile.h"
#include "host/common/TextEscape.h"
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

std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(escapeControls(text));
  out.push_back('"');
  return out;
}

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLine run() {
    while (index_ < arguments_.size() && !failed()) {
      const std::string& argument = arguments_[index_++];
      const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
      name_ = argument.substr(0, equals);
      inlineValue_ = equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
      if (!option(argument)) return line_;
    }
    if (!failed()) checkCombinations();
    if (!failed()) checkFiles();
    return line_;
  }

 private:
  bool failed() const { return line_.action == CommandLine::Action::Error; }

  void fail(const std::string& message) {
    line_.action = CommandLine::Action::Error;
    line_.error = message;
  }

  // Reads one option; false when the reading ends here (--help, --version).
  bool option(const std::string& argument) {
    HostOptions& o = line_.options;
    std::optional<std::string> v;
    if (name_ == "--help" || name_ == "-h" || name_ == "--version") {
      if (!flag()) return true;
      line_.action = name_ == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return false;
    }
    if (name_ == "--fullscreen") {
      if (flag()) o.fullscreen = true;
    } else if (name_ == "--frontend") {
      if ((v = choice({"window", "terminal", "headless"}))) o.frontend = *v;
    } else if (name_ == "--png-size") {
      if ((v = choice({"source", "display"}))) o.pngDisplaySize = *v == "display";
    } else if (name_ == "--scale") {
      if ((v = choice({"sharp", "integer"}))) o.integerScaling = *v == "integer";
    } else if (name_ == "--speed") {
      if ((v = choice({"paced", "instant"}))) o.instant = *v == "instant";
    } else if (name_ == "--colour" || name_ == "--color") {
      if ((v = choice({"auto", "truecolor", "16"}))) o.colour = *v;
    } else if (name_ == "--pixels") {
      if ((v = choice({"auto", "blocks", "quadrants", "sextants", "braille"}))) o.pixels = *v;
    } else if (name_ == "--screenshot-dir") {
      if ((v = value("a folder"))) o.screenshotDir = *v;
    } else if (name_ == "--keys") {
      if ((v = value("a key script", true))) o.keys = *v;
    } else if (name_ == "--keys-file") {
      if ((v = value("a file name, or - for standard input"))) keysFile_ = *v;
    } else if (name_ == "--dump") {
      if ((v = value("a file name"))) o.dumpPath = *v;
    } else if (name_ == "--png") {
      if ((v = value("a file name"))) o.pngPath = *v;
    } else if (name_ == "--gif") {
      if ((v = value("a file name"))) o.gifPath = *v;
    } else if (name_ == "--gif-scale") {
      if ((v = value("a whole number from 1 to 8"))) {
        if (v->size() == 1 && (*v)[0] >= '1' && (*v)[0] <= '8') {
          o.gifScale = (*v)[0] - '0';
        } else {
          fail("--gif-scale: " + quoted(*v) + " is not accepted, expected a whole number from 1 to 8");
        }
      }
    } else if (const LaunchValue* launch = findLaunchValue(name_)) {
      if ((v = value(rangeText(*launch)))) {
        std::string error;
        if (const std::optional<Single> read = readLaunchValue(*launch, *v, error)) {
          o.launch.*(launch->member) = *read;
        } else {
          fail(error);
        }
      }
    } else if (argument.starts_with("-")) {
      fail("unknown option " + escapeControls(argument));
    } else {
      fail("unexpected argument " + quoted(argument) + " (the program takes options only)");
    }
    return true;
  }

  // The canonical name of the option being read, to find one given twice.
  std::string canonical() const { return name_ == "--color" ? "--colour" : name_; }

  bool flag() {
    if (!inlineValue_) return true;
    fail(name_ + " takes no value");
    return false;
  }

  // The option's value; nullopt after a failure. Only --keys may be empty.
  std::optional<std::string> value(const std::string& expected, bool mayBeEmpty = false) {
    if (!given_.insert(canonical()).second) {
      fail(name_ == canonical() ? name_ + " is given twice" : "--colour (or --color) is given twice");
      return std::nullopt;
    }
    const bool inlined = inlineValue_.has_value();
    const bool next = !inlined && index_ < arguments_.size() && !arguments_[index_].starts_with("--");
    if ((!inlined && !next) || (!mayBeEmpty && (inlined ? inlineValue_->empty() : arguments_[index_].empty()))) {
      fail(name_ + ": missing value, expected " + expected);
      return std::nullopt;
    }
    return inlined ? *inlineValue_ : arguments_[index_++];
  }

  std::optional<std::string> choice(std::initializer_list<const char*> choices) {
    std::optional<std::string> text = value(either(choices));
    if (!text) return std::nullopt;
    for (const char* c : choices) {
      if (*text == c) return text;
    }
    fail(name_ + ": " + quoted(*text) + " is not accepted, expected " + either(choices));
    return std::nullopt;
  }

  void checkCombinations() {
    HostOptions& o = line_.options;
    if (given_.count("--keys") != 0 && given_.count("--keys-file") != 0) {
      return fail("--keys and --keys-file cannot be used together");
    }
    const bool headlessAsked = given_.count("--keys") != 0 || given_.count("--keys-file") != 0 ||
                               !o.dumpPath.empty() || !o.pngPath.empty() || !o.gifPath.empty();
    if (headlessAsked) {
      if (o.frontend.empty()) {
        o.frontend = "headless";
      } else if (o.frontend != "headless") {
        return fail("--keys, --keys-file, --dump, --png and --gif are for --frontend=headless, not --frontend=" +
                    o.frontend);
      }
    }
    if (!o.dumpPath.empty() && o.dumpPath == o.pngPath) return fail("--dump and --png name the same file");
    if (given_.count("--png-size") != 0 && o.pngPath.empty()) return fail("--png-size goes with --png");
    if (!o.gifPath.empty() && (o.gifPath == o.dumpPath || o.gifPath == o.pngPath)) {
      return fail("--gif names the same file as --dump or --png");
    }
    if (given_.count("--gif-scale") != 0 && o.gifPath.empty()) return fail("--gif-scale goes with --gif");
    // With no front-end named, whichever one starts takes what it can use;
    // a named one that would leave an option unused says so.
    if (o.frontend.empty()) return;
    const bool windowAsked = o.fullscreen || given_.count("--scale") != 0 || given_.count("--screenshot-dir") != 0;
    if (windowAsked && o.frontend != "window") {
      return fail("--fullscreen, --scale and --screenshot-dir are for --frontend=window, not --frontend=" + o.frontend);
    }
    const bool terminalAsked = given_.count("--colour") != 0 || given_.count("--pixels") != 0;
    if (terminalAsked && o.frontend != "terminal") {
      fail("--colour and --pixels are for --frontend=terminal, not --frontend=" + o.frontend);
    }
  }

  // The run would be wasted if its files could not be written at its end.
  void checkFiles() {
    HostOptions& o = line_.options;
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--dump", o.dumpPath},
                                       std::pair<const char*, const std::string&>{"--png", o.pngPath},
                                       std::pair<const char*, const std::string&>{"--gif", o.gifPath}}) {
      if (path.empty()) continue;
      if (const int why = whyNotWritable(path); why != 0) {
        return fail(std::string(option) + ": cannot write " + escapeControls(path) + ": " + std::strerror(why));
      }
    }
    if (given_.count("--screenshot-dir") != 0) {
      if (const int why = whyNotWritableFolder(o.screenshotDir); why != 0) {
        return fail("--screenshot-dir: cannot save in " + escapeControls(o.screenshotDir) + ": " +
                    std::strerror(why));
      }
    }
    if (given_.count("--keys-file") != 0) {
      std::string error;
      if (!readKeyScriptFile(keysFile_, o.keys, error)) return fail("--keys-file: " + error);
      o.keysFile = keysFile_ == "-" ? "standard input" : keysFile_;
    }
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  CommandLine line_;
  std::string name_;
  std::optional<std::string> inlineValue_;
  std::set<std::string> given_;
  std::string keysFile_;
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
      "  --dump FILE             headless: the final screen as a text dump\n"
      "  --png FILE              headless: the final screen as a PNG picture\n"
      "  --png-size source|display  headless: the screen's own pixels (320 x 200\n"
      "                          or 640 x 200), or the 4:3 picture of 1600 x 1200\n"
      "  --gif FILE              headless: the session's screens as an animated GIF\n"
      "                          of 640 x 200 (a 320-pixel screen at double width)\n"
      "                          in the 16 colours: a plot's drawings at 60 a\n"
      "                          second, other screens for 0.5 s, the last one 3 s\n"
      "                          more\n"
      "  --gif-scale N           headless: the GIF's pixels N x N (1 to 8)\n"
      "  --help                  this text\n"
      "  --version               the program's version\n"
      "\n"
      "The launch values on the menu at the start, as decimal numbers rounded to\n"
      "single precision the way boomerang-trace rounds them:\n";
  const FlightParameters defaults;
  for (const LaunchValue& value : kLaunchValues) {
    const std::string option = std::string(value.name) + " V";
    char line[128];
    std::snprintf(line, sizeof line, "  %-22s  %g to %g %s, default %g\n", option.c_str(), value.lowest,
                  value.highest, value.member == &FlightParameters::velocity ? "m/s" : "degrees",
                  (defaults.*value.member).toDouble());
    text += line;
  }
  text +=
      "\n"
      "--keys, --keys-file, --dump, --png and --gif choose the headless front-end.\n"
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
