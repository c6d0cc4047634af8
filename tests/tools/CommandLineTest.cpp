// The command lines of the program and of both tools: read by one reader,
// refusing alike, reading a launch value alike, and documented in the man
// pages and the bash completion as the launch-value table has them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flight/LaunchValues.h"
#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::runTool;
using testing::ToolRun;

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> flags;  // its options without a value
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"boomerang", BOOMERANG_PROGRAM, {"--fullscreen"}},
      {"boomerang-trace", BOOMERANG_TRACE, {"--summary", "--four-view", "--help", "--version"}},
      {"boomerang-explore", BOOMERANG_EXPLORE, {"--json", "--refine", "--help", "--version"}},
  };
  return all;
}

// The run's one line of refusal, without the program's name and the hint;
// a failed expectation when it is not one line with status 2 and no output.
std::string refusal(const Program& program, const std::vector<std::string>& arguments) {
  const ToolRun run = runTool(program.path, arguments);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string head = program.name + ": ";
  const std::string tail = "; try '" + program.name + " --help'\n";
  if (!run.err.starts_with(head) || !run.err.ends_with(tail) || run.err.find('\n') != run.err.size() - 1) {
    ADD_FAILURE() << "not one line of refusal: " << run.err;
    return run.err;
  }
  return run.err.substr(head.size(), run.err.size() - head.size() - tail.size());
}

TEST(CommandLineTest, EveryProgramRefusesARepeatedFlagAndAFlagWithAValue) {
  for (const Program& program : programs()) {
    for (const std::string& flag : program.flags) {
      SCOPED_TRACE(program.name + " " + flag);
      EXPECT_EQ(refusal(program, {flag, flag}), flag + " is given twice");
      EXPECT_EQ(refusal(program, {flag + "=yes"}), flag + " takes no value");
      EXPECT_EQ(refusal(program, {flag + "="}), flag + " takes no value");
    }
    // --help and --version answer a value the same way everywhere.
    for (const std::string flag : {"--help", "--version"}) {
      EXPECT_EQ(refusal(program, {flag + "=1"}), flag + " takes no value") << program.name;
    }
    EXPECT_EQ(refusal(program, {"--aim", "3", "--aim=4"}), "--aim is given twice") << program.name;
  }
}

TEST(CommandLineTest, LongValuesAreCutShortInMessages) {
  const std::string digits(100'000, '7');
  for (const Program& program : programs()) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--velocity", digits}, {"--velocity", digits + "x"}, {"--velocity=" + digits},
          {"--" + digits}, {"--aim", digits}}) {
      SCOPED_TRACE(program.name + " " + arguments.front().substr(0, 12));
      const std::string line = refusal(program, arguments);
      EXPECT_LT(line.size(), 200U) << line;
      EXPECT_THAT(line, ::testing::HasSubstr(std::string(40, '7') + "..."));
    }
  }
  // File names may be longer before they are cut, but not whole.
  const std::string folder = "/nonexistent/" + std::string(100'000, 'f');
  for (const std::string option : {"--keys-file", "--dump", "--png", "--screenshot-dir"}) {
    const std::string line = refusal(programs()[0], {option, folder});
    EXPECT_LT(line.size(), 400U) << option;
    EXPECT_THAT(line, ::testing::HasSubstr(std::string(40, 'f') + "...")) << option;
  }
  const Program& explorer = programs()[2];
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--velocity", "1:" + digits}, {"--velocity", digits + ":1"},
        {"--velocity", "0:1:-" + digits}, {"--jobs", digits}, {"--metric", digits},
        {"--plot", "p.png", "--throw", digits + ",1,1,1"}, {"--plot", "p.png", "--throw", "1,1,1," + digits}}) {
    SCOPED_TRACE(arguments[1].substr(0, 12));
    EXPECT_LT(refusal(explorer, arguments).size(), 200U);
  }
}

// The program's options, as its table lists them (--list-options): name,
// kind, front-end ("-" for none) and values.
std::vector<std::vector<std::string>> listedOptions(const Program& program) {
  const ToolRun run = runTool(program.path, {"--list-options"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<std::string>> options;
  for (const std::string& line : testing::splitText(run.out, '\n')) options.push_back(testing::splitText(line, '\t'));
  return options;
}

TEST(CommandLineTest, AnOptionForOneFrontEndIsRefusedWithAnotherNamed) {
  const Program& program = programs()[0];
  int marked = 0;
  for (const std::vector<std::string>& option : listedOptions(program)) {
    ASSERT_GE(option.size(), 3U);
    const std::string& frontend = option[2];
    if (frontend == "-") continue;
    ++marked;
    const std::string& kind = option[1];
    std::vector<std::string> arguments = {option[0]};
    if (kind == "choice") arguments.push_back(option[3].substr(0, option[3].find(' ')));
    if (kind == "number" || kind == "text") arguments.push_back("1");
    if (kind == "file" || kind == "folder") arguments.push_back("/nonexistent/name");
    for (const std::string other : {"window", "terminal", "headless"}) {
      if (other == frontend) continue;
      SCOPED_TRACE(option[0] + " with --frontend=" + other);
      arguments.insert(arguments.begin(), "--frontend=" + other);
      // An option that goes with another one says that first.
      EXPECT_THAT(refusal(program, arguments),
                  ::testing::AnyOf(::testing::EndsWith(" for --frontend=" + frontend + ", not --frontend=" + other),
                                   ::testing::MatchesRegex(option[0] + " goes with --[a-z0-9-]+")));
      arguments.erase(arguments.begin());
    }
  }
  EXPECT_GE(marked, 10);
}

// What boomerang-trace makes of `text` as the velocity: the speed of its
// launch row, with 9 digits.
std::string tracedVelocity(const std::string& text) {
  const ToolRun run = runTool(BOOMERANG_TRACE, {"--velocity", text});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t row = run.out.find("\n0,");
  if (row == std::string::npos) return "<no launch row>";
  std::istringstream fields(run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1));
  std::string field;
  for (int i = 0; i <= 4; ++i) std::getline(fields, field, ',');  // step,x,y,z,speed
  return field;
}

// The velocities of the explorer's rows for the range `text`.
std::vector<std::string> exploredVelocities(const std::string& text) {
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--velocity", text, "--jobs", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> velocities;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) velocities.push_back(line.substr(0, line.find(',')));
  return velocities;
}

TEST(CommandLineTest, TheExplorerReadsEveryDecimalAsTheTraceToolDoes) {
  const std::string longFraction = "0." + std::string(2000, '3');  // rounds as a third
  const std::string justBelowHalf = "0.4999999701976776123046875" + std::string(500, '0') + "1";
  for (const std::string& text :
       {std::string("1e-401"), std::string("-1e-401"), std::string("-0"), std::string("-1e-50"),
        std::string("2e-39"),  // just above half the smallest value: rounds up to it
        std::string("1.4e-39"),  // just below: 0
        longFraction, justBelowHalf, std::string("31.") + std::string(3000, '9'),
        std::string("0.000") + std::string(1000, '0') + "5e1004", std::string("5000000e-5")}) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::string traced = tracedVelocity(text);
    EXPECT_EQ(exploredVelocities(text), std::vector<std::string>{traced});
    // As the start and the end of a range, too.
    EXPECT_EQ(exploredVelocities(text + ":" + text), std::vector<std::string>{traced});
  }
  // A range whose start is a long fraction steps from that exact start.
  EXPECT_EQ(exploredVelocities(longFraction + ":2.5"),
            (std::vector<std::string>{tracedVelocity(longFraction), tracedVelocity("1." + std::string(2000, '3')),
                                      tracedVelocity("2." + std::string(2000, '3'))}));
  // Below 0 by less than half the smallest value is 0, in a range as alone.
  EXPECT_EQ(exploredVelocities("-1e-50:1e-401:1e-50"), (std::vector<std::string>{"0", "0"}));
}

std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(BOOMERANG_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The paragraph of a man page that documents `option`, fonts and escapes
// removed and its lines joined; empty when the page has none.
std::string manParagraph(const std::string& page, std::string_view option) {
  std::string escaped;
  for (const char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  std::istringstream lines(page);
  std::string line, paragraph;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (inside && (line.starts_with(".TP") || line.starts_with(".PP") || line.starts_with(".S"))) break;
    if (line.starts_with(".BI " + escaped + " ") || line.starts_with(".B " + escaped + " ")) {
      inside = true;
      continue;
    }
    if (inside) paragraph += (line.starts_with(".I") ? line.substr(line.find(' ') + 1) : line) + " ";
  }
  for (const std::string font : {"\\fR", "\\fP", "\\fI", "\\fB"}) {
    for (std::size_t at; (at = paragraph.find(font)) != std::string::npos;) paragraph.erase(at, font.size());
  }
  for (std::size_t at; (at = paragraph.find("\\-")) != std::string::npos;) paragraph.erase(at, 1);
  return paragraph;
}

std::string number(Single value) {
  std::ostringstream text;
  text << value.toDouble();
  return text.str();
}

TEST(CommandLineTest, TheManPagesAndTheCompletionGiveTheLaunchValuesAsTheTableDoes) {
  const std::string completion = sourceFile("packaging/boomerang.bash-completion");
  // The options that a program's completion offers: its arm of _boomerang_options.
  const auto offered = [&](const std::string& arm) {
    const std::size_t start = completion.find(arm);
    EXPECT_NE(start, std::string::npos) << arm;
    return completion.substr(start, completion.find(";;", start) - start) + " ";
  };
  const std::size_t noGuess = completion.find("# Numbers and key scripts");
  const std::string numbers = completion.substr(noGuess, completion.find("COMPREPLY=()", noGuess) - noGuess) + " ";

  struct Page {
    std::string file;
    std::string completionArm;
    bool viewAngle;  // the explorer has no view angle
  };
  for (const Page& page : {Page{"packaging/man/boomerang.6", "        *)", true},
                           Page{"packaging/man/boomerang-trace.1", "boomerang-trace)", true},
                           Page{"packaging/man/boomerang-explore.1", "boomerang-explore)", false}}) {
    const std::string text = sourceFile(page.file);
    const std::string options = offered(page.completionArm);
    for (const LaunchValue& value : kLaunchValues) {
      SCOPED_TRACE(page.file + " " + std::string(value.option));
      const std::string option(value.option);
      const std::string paragraph = manParagraph(text, value.option);
      const bool documented = value.member != &FlightParameters::viewAngle || page.viewAngle;
      EXPECT_EQ(options.find(" " + option + " ") != std::string::npos, documented) << options;
      if (!documented) {
        EXPECT_EQ(paragraph, "");
        continue;
      }
      EXPECT_THAT(paragraph, ::testing::HasSubstr(number(value.lowest) + " to " + number(value.highest)));
      EXPECT_THAT(paragraph, ::testing::ContainsRegex("default " + number(value.defaultValue()) + "[^0-9]"));
      EXPECT_THAT(paragraph, ::testing::HasSubstr(value.unit == "m/s" ? "metres per second" : value.unit));
      EXPECT_NE(numbers.find(" " + option + " "), std::string::npos) << "no number completion for " << option;
    }
  }
}

}  // namespace
}  // namespace boomerang
