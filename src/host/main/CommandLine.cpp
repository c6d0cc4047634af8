// Option parsing for the executable. Every option with a value takes it
// either as --name=VALUE or as the next argument.
#include "host/main/CommandLine.h"

#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

namespace boomerang {

namespace {

bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* choice : choices) {
    if (value == choice) return true;
  }
  return false;
}

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLine run() {
    CommandLine line;
    bool keysGiven = false;
    bool keysFileGiven = false;
    bool headlessAsked = false;
    while (index_ < arguments_.size() && line.action != CommandLine::Action::Error) {
      const std::string argument = arguments_[index_++];
      const std::size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      inlineValue_ = equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
      HostOptions& o = line.options;
      std::optional<std::string> v;
      if (name == "--help" || name == "-h") {
        if (noValue(name, line)) line.action = CommandLine::Action::Help;
        if (line.action == CommandLine::Action::Help) return line;
      } else if (name == "--version") {
        if (noValue(name, line)) line.action = CommandLine::Action::Version;
        if (line.action == CommandLine::Action::Version) return line;
      } else if (name == "--fullscreen") {
        if (noValue(name, line)) o.fullscreen = true;
      } else if (name == "--frontend") {
        if ((v = value(name, line)) && choice(name, *v, {"headless", "terminal", "window"}, line)) o.frontend = *v;
      } else if (name == "--keys") {
        if ((v = value(name, line))) {
          o.keys = *v;
          o.keysFile.clear();
          keysGiven = headlessAsked = true;
        }
      } else if (name == "--keys-file") {
        if ((v = value(name, line)) && readKeysFile(*v, o, line)) keysFileGiven = headlessAsked = true;
      } else if (name == "--dump") {
        if ((v = value(name, line))) {
          o.dumpPath = *v;
          headlessAsked = true;
        }
      } else if (name == "--png") {
        if ((v = value(name, line))) {
          o.pngPath = *v;
          headlessAsked = true;
        }
      } else if (name == "--png-size") {
        if ((v = value(name, line)) && choice(name, *v, {"source", "display"}, line)) {
          o.pngDisplaySize = *v == "display";
        }
      } else if (name == "--scale") {
        if ((v = value(name, line)) && choice(name, *v, {"sharp", "integer"}, line)) o.integerScaling = *v == "integer";
      } else if (name == "--speed") {
        if ((v = value(name, line)) && choice(name, *v, {"paced", "instant"}, line)) o.instant = *v == "instant";
      } else if (name == "--screenshot-dir") {
        if ((v = value(name, line))) o.screenshotDir = *v;
      } else if (name == "--colour" || name == "--color") {
        if ((v = value(name, line)) && choice(name, *v, {"auto", "truecolor", "16"}, line)) o.colour = *v;
      } else if (name == "--pixels") {
        if ((v = value(name, line)) && choice(name, *v, {"auto", "blocks", "quadrants", "sextants", "braille"}, line)) {
          o.pixels = *v;
        }
      } else if (argument.rfind("-", 0) == 0) {
        fail(line, "unknown option " + argument);
      } else {
        fail(line, "unexpected argument " + argument + " (the program takes options only)");
      }
    }
    if (line.action == CommandLine::Action::Error) return line;
    if (keysGiven && keysFileGiven) return fail(line, "--keys and --keys-file cannot be used together");
    if (headlessAsked) {
      if (line.options.frontend.empty()) {
        line.options.frontend = "headless";
      } else if (line.options.frontend != "headless") {
        return fail(line, "--keys, --keys-file, --dump and --png are for --frontend=headless, not " +
                              line.options.frontend);
      }
    }
    return line;
  }

 private:
  static CommandLine& fail(CommandLine& line, const std::string& message) {
    line.action = CommandLine::Action::Error;
    line.error = message;
    return line;
  }

  bool noValue(const std::string& name, CommandLine& line) {
    if (!inlineValue_) return true;
    fail(line, name + " takes no value");
    return false;
  }

  std::optional<std::string> value(const std::string& name, CommandLine& line) {
    if (inlineValue_) {
      if (inlineValue_->empty() && name != "--keys") {
        fail(line, name + " needs a value");
        return std::nullopt;
      }
      return inlineValue_;
    }
    if (index_ >= arguments_.size()) {
      fail(line, name + " needs a value");
      return std::nullopt;
    }
    return arguments_[index_++];
  }

  static bool choice(const std::string& name, const std::string& value, std::initializer_list<const char*> choices,
                     CommandLine& line) {
    if (oneOf(value, choices)) return true;
    std::string known;
    for (const char* c : choices) known += std::string(known.empty() ? "" : ", ") + c;
    fail(line, "bad value \"" + value + "\" for " + name + " (one of " + known + ")");
    return false;
  }

  static bool readKeysFile(const std::string& path, HostOptions& options, CommandLine& line) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      fail(line, "cannot read the key script " + path);
      return false;
    }
    options.keys = text.str();
    options.keysFile = path;
    return true;
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  std::optional<std::string> inlineValue_;
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) { return Reader(arguments).run(); }

std::string usageText() {
  return "usage: boomerang [options]\n"
         "\n"
         "A boomerang flight simulator. With no options it opens a window when a\n"
         "display is available, else it runs in the terminal.\n"
         "\n"
         "  --frontend=window|terminal|headless  where the program runs\n"
         "  --speed paced|instant   grow each plot at 60 drawings a second (paced),\n"
         "                          or show it at once\n"
         "  --fullscreen            window: start in fullscreen (Alt+Enter toggles)\n"
         "  --scale sharp|integer   window: fill the window at 4:3 with even pixels\n"
         "                          (sharp), or whole pixel blocks with bars\n"
         "  --screenshot-dir DIR    window: where Print Screen saves boomerang-NNN.png\n"
         "                          (1600 x 1200, 4:3)\n"
         "  --colour auto|truecolor|16  terminal: the colours to use\n"
         "  --keys SCRIPT           headless: the keys to type, e.g. 'xx6' or\n"
         "                          'xx120<Enter>6'; named keys in angle brackets:\n"
         "                          <Enter> <Esc> <Backspace> <Tab> <Left> <Right>\n"
         "                          <Up> <Down> <Home> <End> <Ins> <Del> <PgUp>\n"
         "                          <PgDn> <CtrlLeft> <CtrlRight> <CtrlHome>\n"
         "                          <CtrlEnd> <CtrlPgDn> <F1>..<F10> <CtrlC>\n"
         "                          <CtrlBreak> <lt> (a \"<\"), <code N>; <poll N>\n"
         "                          before a key types it after N empty polls\n"
         "  --keys-file FILE        headless: the key script from a file (line\n"
         "                          ends are ignored)\n"
         "  --dump FILE             headless: the final screen as a text dump\n"
         "  --png FILE              headless: the final screen as a PNG picture\n"
         "  --png-size source|display  headless: the screen's own pixels (320 x 200\n"
         "                          or 640 x 200), or the 4:3 picture of 1600 x 1200\n"
         "  --help                  this text\n"
         "  --version               the program's version\n"
         "\n"
         "--keys, --keys-file, --dump and --png choose the headless front-end.\n"
         "Exit status: 0 at a normal end, 1 after a fault report, 130 after a\n"
         "break, 2 for a bad command line or when nothing can run.\n";
}

}  // namespace boomerang
