// The boomerang executable run as a user runs it: option errors as one line,
// files checked before the run and written whole or not at all, failed
// output reported, key script files read with a bound, launch values from
// the command line, and no hang when there is nothing interactive to run on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/PngFile.h"
#include "support/ChildProcess.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;
using testing::ChildRun;
using testing::ChildSetup;
using testing::readWholeFile;

// Ends the one-line messages for wrong usage, those with status 2. Failures while writing output
// end with status 1 and carry no hint, so their expected texts are spelled out without it.
constexpr const char* kHint = "; try 'boomerang --help'\n";

// "{dir}" in a text stands for the test's own folder.
std::string inFolder(std::string text, const fs::path& dir) {
  // The search starts over after each replacement, so a text may hold several marks, as "--dump
  // {dir}/same" beside "--png {dir}/same" needs in separate arguments. The folder's own path must
  // not contain "{dir}", or the loop would find it again without end. The 5 is the length of the
  // mark.
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

// Sorted because a directory is listed in no fixed order, and the tests compare against whole
// lists. Names starting with a dot are listed too, so a temporary file left behind would show
// whatever its name.
std::vector<std::string> folderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a folder of its own and a way to run the executable in it. Without
// BOOMERANG_EXECUTABLE, SetUp skips the test, so its body does not run.
class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef BOOMERANG_EXECUTABLE
    GTEST_SKIP() << "the executable is not part of this build";
#else
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test has slashes in both names, such as Options/BadCommandLine and a case
    // number after the test name. They become dashes so that the result is one folder name and not
    // a path of several.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    // The process id keeps apart test programs that run the same test at the same time.
    dir_ = fs::temp_directory_path() / ("boomerang-exe-" + name + "-" + std::to_string(getpid()));
    // Process ids come round again, so a folder left by an earlier process that was cut off may
    // have this very name. It goes first, since tests compare the full contents of the folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "files");
    // This file has two uses: a name that exists but is no folder, as in "{dir}/plain/p.png", and
    // the one entry expected when a refused run has written nothing.
    std::ofstream(path("files/plain")) << "plain\n";
#endif
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp as well, and then dir_ is still empty.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // No display, session bus or terminal: stdin from /dev/null, output into files
  // beside (not inside) the folder that the runs write to.
  ChildRun run(const std::vector<std::string>& arguments, ChildSetup setup = {}) const {
#ifdef BOOMERANG_EXECUTABLE
    // The setup is a copy, so filling it in does not touch the caller's. A test that names its own
    // standard output, such as /dev/full, keeps it; standard error is set for every run.
    if (setup.stdoutPath.empty()) setup.stdoutPath = path("stdout");
    // The address names a socket that does not exist, so the child cannot reach the session bus of
    // whoever runs the tests. It is appended, and variables a test has set stay in the list.
    setup.set.emplace_back("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    setup.stderrPath = path("stderr");
    std::vector<std::string> expanded;
    // The marks are replaced here, so tests can write "{dir}" without knowing the folder's name,
    // which is settled in SetUp.
    for (const std::string& a : arguments) expanded.push_back(inFolder(a, files()));
    return testing::runChild(BOOMERANG_EXECUTABLE, expanded, setup);
#else
    (void)arguments;
    (void)setup;
    // Lets the fixture compile without the executable; the tests are skipped by then and do not
    // get here.
    return {};
#endif
  }
  // Counts from dir_, one level above files(). A file that a test names "{dir}/x" on the command
  // line is therefore path("files/x") here.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path files() const { return dir_ / "files"; }

  // Empty until SetUp has chosen a folder; TearDown takes that as nothing to remove.
  fs::path dir_;
};

// One refused command line. Both the arguments and the message may hold "{dir}", which is replaced
// when the test runs, because the table is built before there is a folder.
struct BadLine {
  std::vector<std::string> arguments;
  std::string message;  // the one line, without "boomerang: " and the hint
};

// GoogleTest finds this by its name and namespace when it prints a parameter. Without it a failing
// case would be shown as the raw bytes of the struct instead of its arguments.
void PrintTo(const BadLine& c, std::ostream* os) { *os << ::testing::PrintToString(c.arguments); }

class BadCommandLine : public ExecutableTest, public ::testing::WithParamInterface<BadLine> {};

// The whole of standard error is compared, so a second line or a missing hint fails too. The
// folder listing shows that the refusal came before an output file was created, even in the cases
// where one of the outputs could have been written.
TEST_P(BadCommandLine, SaysWhatIsWrongInOneLineWithStatusTwo) {
  const ChildRun r = run(GetParam().arguments);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "boomerang: " + inFolder(GetParam().message, files()) + kHint);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(folderEntries(files()), std::vector<std::string>{"plain"}) << "nothing is written";
}

// Near-alike rows differ on purpose. "--frontend=tv" and "--frontend tv" must give the same
// message. "--dump --png p.png" shows that an option is not taken as the file name of the one
// before it. "--colour" and "--color" count as one option when given twice, though a refused value
// is reported under the spelling typed. "1e40" is a number out of range, while "ten" is no number.
// With "--keys 9" and no front-end named, the message already speaks of headless.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadLine{{"--bogus"}, "unknown option --bogus"},
        BadLine{{"-x", "--help"}, "unknown option -x"},
        BadLine{{"--frontend"}, "--frontend: missing value, expected window, terminal or headless"},
        BadLine{{"--frontend=tv"}, "--frontend: \"tv\" is not accepted, expected window, terminal or headless"},
        BadLine{{"--frontend", "tv"}, "--frontend: \"tv\" is not accepted, expected window, terminal or headless"},
        BadLine{{"--speed", "fast"}, "--speed: \"fast\" is not accepted, expected paced or instant"},
        BadLine{{"--colour=256"}, "--colour: \"256\" is not accepted, expected auto, truecolor or 16"},
        BadLine{{"--color", "256"}, "--color: \"256\" is not accepted, expected auto, truecolor or 16"},
        BadLine{{"--scale", "big"}, "--scale: \"big\" is not accepted, expected sharp or integer"},
        BadLine{{"--png-size=huge"}, "--png-size: \"huge\" is not accepted, expected source or display"},
        BadLine{{"--pixels=ascii"},
                "--pixels: \"ascii\" is not accepted, expected auto, blocks, quadrants, sextants or braille"},
        BadLine{{"--dump"}, "--dump: missing value, expected a file name"},
        BadLine{{"--png="}, "--png: missing value, expected a file name"},
        BadLine{{"--png", ""}, "--png: missing value, expected a file name"},
        BadLine{{"--dump", "--png", "p.png"}, "--dump: missing value, expected a file name"},
        BadLine{{"--fullscreen=yes"}, "--fullscreen takes no value"},
        BadLine{{"menu"}, "unexpected argument \"menu\" (the program takes options only)"},
        BadLine{{"--frontend=window", "--dump", "d.txt"},
                "--keys, --keys-file, --dump, --png, --gif, --report and --view3d are for --frontend=headless, not --frontend=window"},
        BadLine{{"--frontend=terminal", "--report", "-"},
                "--keys, --keys-file, --dump, --png, --gif, --report and --view3d are for --frontend=headless, not --frontend=terminal"},
        BadLine{{"--report"}, "--report: missing value, expected a file name, or - for standard output"},
        BadLine{{"--report", "{dir}/same", "--dump", "{dir}/same"}, "--report and --dump name the same file"},
        BadLine{{"--report", "{dir}/same", "--png", "{dir}/same"}, "--report and --png name the same file"},
        BadLine{{"--report", "{dir}/missing/r"}, "--report: cannot write {dir}/missing/r: No such file or directory"},
        BadLine{{"--frontend=terminal", "--gif", "g.gif"},
                "--keys, --keys-file, --dump, --png, --gif, --report and --view3d are for --frontend=headless, not --frontend=terminal"},
        BadLine{{"--frontend=terminal", "--fullscreen"},
                "--fullscreen, --scale and --screenshot-dir are for --frontend=window, not --frontend=terminal"},
        BadLine{{"--keys", "9", "--screenshot-dir", "{dir}"},
                "--fullscreen, --scale and --screenshot-dir are for --frontend=window, not --frontend=headless"},
        BadLine{{"--frontend=window", "--pixels", "braille"},
                "--colour and --pixels are for --frontend=terminal, not --frontend=window"},
        BadLine{{"--frontend=headless", "--color=16"},
                "--colour and --pixels are for --frontend=terminal, not --frontend=headless"},
        BadLine{{"--keys", "x", "--keys-file", "/dev/null"}, "--keys and --keys-file cannot be used together"},
        BadLine{{"--dump", "{dir}/a", "--dump", "{dir}/b"}, "--dump is given twice"},
        BadLine{{"--speed", "paced", "--speed=instant"}, "--speed is given twice"},
        BadLine{{"--colour", "16", "--color", "16"}, "--colour (or --color) is given twice"},
        BadLine{{"--velocity", "3", "--velocity", "4"}, "--velocity is given twice"},
        BadLine{{"--dump", "{dir}/same", "--png", "{dir}/same"}, "--dump and --png name the same file"},
        BadLine{{"--png-size", "display", "--keys", "9"}, "--png-size goes with --png"},
        BadLine{{"--gif-scale", "2", "--keys", "9"}, "--gif-scale goes with --gif"},
        BadLine{{"--gif-size", "source", "--keys", "9"}, "--gif-size goes with --gif"},
        BadLine{{"--gif", "{dir}/g", "--gif-size=wide"},
                "--gif-size: \"wide\" is not accepted, expected source or display"},
        BadLine{{"--gif", "{dir}/g", "--gif-scale", "0"},
                "--gif-scale: \"0\" is not accepted, expected a whole number from 1 to 8"},
        BadLine{{"--gif", "{dir}/g", "--gif-scale=12"},
                "--gif-scale: \"12\" is not accepted, expected a whole number from 1 to 8"},
        BadLine{{"--gif", "{dir}/same", "--png", "{dir}/same"}, "--gif and --png name the same file"},
        BadLine{{"--gif", "{dir}/missing/g.gif"}, "--gif: cannot write {dir}/missing/g.gif: No such file or directory"},
        BadLine{{"--velocity", "50.1"}, "--velocity: 50.1 is out of range, expected a number from 0 to 50"},
        BadLine{{"--aim=-1"}, "--aim: -1 is out of range, expected a number from 0 to 45"},
        BadLine{{"--tilt", "ten"}, "--tilt: \"ten\" is not a number, expected a number from 0 to 45"},
        BadLine{{"--lay-down", "1e40"}, "--lay-down: 1e40 is out of range, expected a number from 0 to 50"},
        BadLine{{"--view-angle"}, "--view-angle: missing value, expected a number from 0 to 90"},
        // What the user typed comes back with its control characters escaped.
        BadLine{{"--speed", "\x1b[2J"}, "--speed: \"\\x1b[2J\" is not accepted, expected paced or instant"},
        BadLine{{"--\x1b]0;x\x07"}, "unknown option --\\x1b]0;x\\x07"},
        BadLine{{"--aim", "4\r5"}, "--aim: \"4\\x0d5\" is not a number, expected a number from 0 to 45"},
        // Output files are checked before the run, not after it.
        BadLine{{"--png", "{dir}/missing/p.png"}, "--png: cannot write {dir}/missing/p.png: No such file or directory"},
        BadLine{{"--dump", "{dir}"}, "--dump: cannot write {dir}: Is a directory"},
        BadLine{{"--png", "{dir}/plain/p.png"}, "--png: cannot write {dir}/plain/p.png: Not a directory"},
        BadLine{{"--screenshot-dir", "{dir}/missing"},
                "--screenshot-dir: cannot save in {dir}/missing: No such file or directory"},
        BadLine{{"--screenshot-dir", "{dir}/plain"}, "--screenshot-dir: cannot save in {dir}/plain: Not a directory"},
        // Key script files: a readable regular file of at most 16 MiB, or "-".
        BadLine{{"--keys-file", "{dir}/missing"}, "--keys-file: cannot read {dir}/missing: No such file or directory"},
        BadLine{{"--keys-file", "{dir}"}, "--keys-file: cannot read {dir}: Is a directory"},
        BadLine{{"--keys-file", "/dev/zero"},
                "--keys-file: cannot read /dev/zero: not a regular file (use - to read standard input)"}));

TEST_F(ExecutableTest, PrintsItsVersionAndHelp) {
  const ChildRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "boomerang 1.0.0\n");
  const ChildRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Looks for fragments, so the wording and layout around them can change without breaking the
  // test.
  for (const char* text : {"usage: boomerang", "--keys-file FILE", "--speed paced|instant", "(also --color)",
                           "--velocity V", "--view-angle V", "0 to 90 degrees, default 30", "128+N"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

TEST_F(ExecutableTest, AFailedWriteToStandardOutputEndsWithAMessageAndStatusOne) {
  for (const char* option : {"--help", "--version"}) {
    ChildSetup full;
    // Opening /dev/full succeeds and writing to it fails with "No space left on device". The
    // program can thus notice the failure only by checking its writes, the last flush included.
    full.stdoutPath = "/dev/full";
    const ChildRun r = run({option}, full);
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "boomerang: cannot write to standard output: No space left on device\n") << option;

    ChildSetup closed;
    // Nobody reads the other end of the pipe. The expected message and status 1 mean that the
    // write has to come back as an error; a child ended by SIGPIPE would print nothing.
    closed.stdoutClosedPipe = true;
    const ChildRun p = run({option}, closed);
    EXPECT_EQ(p.status, 1) << option;
    EXPECT_EQ(p.err, "boomerang: cannot write to standard output: Broken pipe\n") << option;
  }
}

TEST_F(ExecutableTest, ReportWritesOneJsonLineForEachFinishedFlight) {
  // Key 6 gives the perspective flight, which lands, and key 7 the four-view one, which is left
  // after three polls. A flight broken off counts as finished here: it gets its line, with the
  // outcome "abandoned".
  const std::string path = (files() / "report.jsonl").string();
  const ChildRun r = run({"--keys", "xx6x7<poll 3>x9", "--report", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string report = readWholeFile(path);
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // An assertion that ends the test, because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2U) << report;
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // whether the line begins with the text. The same idiom serves throughout these tests.
  EXPECT_EQ(lines[0].rfind("{\"plotMode\":\"perspective\",\"velocity\":32,", 0), 0U) << lines[0];
  EXPECT_NE(lines[0].find("\"verdict\":\"Came back to 1.2 m at 6.6 s\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"plotMode\":\"fourView\",", 0), 0U) << lines[1];
  EXPECT_NE(lines[1].find("\"outcome\":\"abandoned\""), std::string::npos) << lines[1];
  // Standard output takes the same lines; no flight, no line.
  EXPECT_EQ(run({"--keys", "xx6x7<poll 3>x9", "--report", "-"}).out, report);
  // Leaves the menu without a throw: an empty report is a success, not an error.
  const ChildRun none = run({"--keys", "xx9", "--report", "-"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  ChildSetup full;
  full.stdoutPath = "/dev/full";
  // The flight itself goes well here, so status 1 comes from the failed report alone.
  const ChildRun failed = run({"--keys", "xx6x9", "--report", "-"}, full);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "boomerang: cannot write to standard output: No space left on device\n");
}

TEST_F(ExecutableTest, RefusesABadKeyScriptWithItsPositionAndEscapedText) {
  // Positions count from 1 and point at the opening bracket: after "xx" that is character 3.
  const ChildRun text = run({"--keys", "xx<Nope>"});
  EXPECT_EQ(text.status, 2);
  EXPECT_EQ(text.err, "boomerang: bad key script: --keys: character 3: unknown key name <Nope>; try 'boomerang --help'\n");

  // The escape character and the lone byte 0x9b both come back as visible text, so an error
  // message cannot steer the terminal it is shown on.
  const ChildRun escaped = run({"--keys", "<\x1b[2J\x9b>"});
  EXPECT_EQ(escaped.status, 2);
  EXPECT_EQ(escaped.err, "boomerang: bad key script: --keys: character 1: unknown key name <\\x1b[2J\\x9b>; try 'boomerang --help'\n");

  std::ofstream(path("files/keys.txt")) << "xx\n<code 300>\n";
  const ChildRun file = run({"--keys-file", "{dir}/keys.txt"});
  EXPECT_EQ(file.status, 2);
  EXPECT_NE(file.err.find(path("files/keys.txt") + ":2:1 (character 4): <code 300>"), std::string::npos) << file.err;
}

TEST_F(ExecutableTest, ReadsAKeyScriptFromAFileOrStandardInputUpToSixteenMiB) {
  // The line breaks only lay the script out: the velocity still reads 20, although one stands
  // between the 1 that picks the row and the digits.
  std::ofstream(path("files/keys.txt")) << "xx\n1\n20<Enter>\n";
  const ChildRun fromFile = run({"--keys-file", "{dir}/keys.txt", "--dump", "{dir}/menu.txt"});
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_NE(readWholeFile(path("files/menu.txt")).find("VELOCITY       ( 20 )"), std::string::npos);

  ChildSetup fromStdin;
  fromStdin.stdinPath = path("files/keys.txt");
  const ChildRun piped = run({"--keys-file", "-", "--dump", "{dir}/stdin.txt"}, fromStdin);
  EXPECT_EQ(piped.status, 0) << piped.err;
  // The dump from the file has been checked above, so comparing with it is enough to show that
  // both ways of reading give the same keys.
  EXPECT_EQ(readWholeFile(path("files/stdin.txt")), readWholeFile(path("files/menu.txt")));

  // Refused by its size, without being read.
  fs::resize_file(path("files/keys.txt"), 16 * 1024 * 1024 + 1);
  // The file is one byte over the bound, the smallest size to be refused.
  const ChildRun big = run({"--keys-file", "{dir}/keys.txt"});
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.err, "boomerang: --keys-file: cannot read " + path("files/keys.txt") + ": larger than 16 MiB" + kHint);

  // An endless input is read up to the bound and no further.
  ChildSetup endless;
  // Named as a file, /dev/zero is refused for not being a regular file; as standard input it is
  // accepted and has to be stopped by counting. Without the bound this run would not end.
  endless.stdinPath = "/dev/zero";
  const ChildRun zero = run({"--keys-file", "-"}, endless);
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(zero.err, std::string("boomerang: --keys-file: cannot read standard input: larger than 16 MiB") + kHint);
}

TEST_F(ExecutableTest, WritesTheFinalScreenAsADumpAndAPicture) {
  // Something that is no PNG stands at the path beforehand, so the picture read back below must
  // come from this run.
  std::ofstream(path("files/plot.png")) << "an older picture";
  const ChildRun r = run({"--keys", "xx7", "--dump", "{dir}/plot.txt", "--png", "{dir}/plot.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readWholeFile(path("files/plot.txt")).rfind("mode graphics\nbackground 1\npalette 3\n", 0), 0U);
  RgbImage picture;
  std::string error;
  // Ends the test on failure, since the picture's size means nothing unless the file was read.
  ASSERT_TRUE(readPng(path("files/plot.png"), picture, error)) << error;
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  // An exact list, so a temporary file left beside either output would fail it.
  EXPECT_EQ(folderEntries(files()), (std::vector<std::string>{"plain", "plot.png", "plot.txt"}));
}

// For each output option, a write that breaks off must leave content, permissions and folder as
// they were. That rules out truncating the target first and writing into it.
TEST_F(ExecutableTest, AFailedWriteLeavesTheFileAsItWasAndSaysWhy) {
  for (const char* option : {"--dump", "--png", "--gif"}) {
    const std::string target = path("files/out");
    std::ofstream(target) << "the user's own file\n";
    // Mode 0640, set explicitly so that the check below does not hang on the umask of whoever runs
    // the tests.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ChildSetup limited;
    limited.fileSizeLimit = 200;  // the dump, the picture and the GIF's first frame of the menu are larger
    const ChildRun r = run({"--keys", "xx", option, "{dir}/out"}, limited);
    EXPECT_EQ(r.status, 1) << option;
    // The message names the file asked for, not a temporary one, and has no hint, as the command
    // line was right.
    EXPECT_EQ(r.err, "boomerang: cannot write " + target + ": File too large\n") << option;
    EXPECT_EQ(readWholeFile(target), "the user's own file\n") << option;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderEntries(files()), (std::vector<std::string>{"out", "plain"})) << "no temporary file is left";
  }
}

// "-" is standard output: the same bytes the file would hold, no file named
// "-", and a failed write reported once with status 1.
TEST_F(ExecutableTest, WritesTheDumpThePictureOrTheGifToStandardOutputForADash) {
  // One run writes the three files that the runs below are measured against. Comparing them byte
  // for byte also requires that the same keys give the same output every time.
  const ChildRun files =
      run({"--keys", "xx7", "--dump", "{dir}/plot.txt", "--png", "{dir}/plot.png", "--gif", "{dir}/plot.gif"});
  ASSERT_EQ(files.status, 0) << files.err;
  // The first pair spells out its type; the bare braces after it take theirs from it.
  for (const auto& [option, file] : {std::pair<std::string, std::string>{"--dump", "plot.txt"},
                                     {"--png", "plot.png"},
                                     {"--gif", "plot.gif"}}) {
    const ChildRun r = run({"--keys", "xx7", option, "-"});
    EXPECT_EQ(r.status, 0) << option << ": " << r.err;
    EXPECT_EQ(r.err, "") << option;
    EXPECT_EQ(r.out, readWholeFile(path("files/" + file))) << option;
    // The child starts in the test program's current folder, so that is where a file named "-"
    // would turn up.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-")) << option;

    ChildSetup full;
    full.stdoutPath = "/dev/full";
    // Comparing the complete text makes sure that the failure is reported once, not again when the
    // stream is closed.
    const ChildRun failed = run({"--keys", "xx7", option, "-"}, full);
    EXPECT_EQ(failed.status, 1) << option;
    EXPECT_EQ(failed.err, "boomerang: cannot write to standard output: No space left on device\n") << option;
  }
  // Either one to standard output beside the other to a file.
  const ChildRun both = run({"--keys", "xx7", "--dump", "-", "--png", "{dir}/beside.png"});
  // Writing to a file at the same time must not add to standard output or change either result.
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, readWholeFile(path("files/plot.txt")));
  EXPECT_EQ(readWholeFile(path("files/beside.png")), readWholeFile(path("files/plot.png")));

  // Two outputs mixed in one stream would be of no use, so this is refused as wrong usage, before
  // a byte is written.
  const ChildRun twice = run({"--keys", "xx7", "--dump", "-", "--png", "-"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, std::string("boomerang: --dump - and --png - cannot both write to standard output") + kHint);
  EXPECT_EQ(twice.out, "");
}

// Outputs are told apart by the file they reach, not by their spelling:
// two that would write one file are refused before the run, naming both.
TEST_F(ExecutableTest, RefusesTwoOutputsIntoOneFileHoweverItIsNamed) {
  // The arguments use bare relative names, so the test has to run from inside the folder. An empty
  // stdoutFile leaves standard output where run() puts it.
  struct Case {
    std::vector<std::string> arguments;  // in the test's folder
    std::string message;                 // "" when the run goes ahead
    std::string stdoutFile = {};         // standard output sent to this file of the folder
  };
  // The refused pairs reach one file by a dotted path, a symbolic link, a hard link, a linked
  // folder or a redirected standard output. Some, like "new.txt" and "dir/../new.txt", do not
  // exist yet, so comparing the identity of existing files is not enough: the folder has to be
  // resolved and the last name compared. A hard link is the reverse case, with different names and
  // folder entries for one existing file.
  const std::vector<Case> cases = {
      {{"--report", "./s.out", "--gif", "s.out"}, "--report and --gif name the same file"},
      {{"--dump", "new.txt", "--png", "dir/../new.txt"}, "--dump and --png name the same file"},
      {{"--dump", "dir/../s.out", "--report", "s.out"}, "--dump and --report name the same file"},
      {{"--png", "link", "--gif", "s.out"}, "--png and --gif name the same file"},
      {{"--gif", "hard", "--report", "./s.out"}, "--gif and --report name the same file"},
      {{"--report", "linked-dir/new", "--dump", "dir/new"}, "--report and --dump name the same file"},
      {{"--gif", "-", "--report", "-"}, "--gif - and --report - cannot both write to standard output"},
      {{"--dump", "-", "--gif", "-"}, "--dump - and --gif - cannot both write to standard output"},
      {{"--report", "s.out", "--gif", "-"}, "--report and --gif - name the same file", "s.out"},
      // Distinct files, however alike their names.
      {{"--dump", "s.out", "--png", "dir/s.out", "--report", "./t.out", "--gif", "linked-dir/u.out"}, ""},
      {{"--report", "s.out", "--gif", "-"}, "", "t.out"},
  };
  const fs::path before = fs::current_path();
  // The child inherits this folder, which is what gives the relative names in the table their
  // meaning.
  fs::current_path(files());
  for (const Case& c : cases) {
    // Runs that go ahead leave files behind and may replace the links, so each case starts from an
    // empty folder. This also removes the file "plain" that SetUp made.
    for (const auto& entry : fs::directory_iterator(files())) fs::remove_all(entry.path());
    fs::create_directory("dir");
    std::ofstream("s.out") << "old\n";
    // The link holds the bare name "s.out", which is looked up from the link's own folder.
    fs::create_symlink("s.out", "link");
    fs::create_hard_link("s.out", "hard");
    fs::create_directory_symlink("dir", "linked-dir");
    // These keys leave the menu without a flight, so an accepted run is short and its report is
    // empty.
    std::vector<std::string> arguments = {"--keys", "xx9"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ChildSetup setup;
    if (!c.stdoutFile.empty()) setup.stdoutPath = path("files/" + c.stdoutFile);
    const ChildRun r = run(arguments, setup);
    const std::string shown = ::testing::PrintToString(c.arguments);
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << shown << ": " << r.err;
      // An empty file passes as well: in the last case the report goes to s.out, and with no
      // flight it has no lines.
      EXPECT_NE(readWholeFile("s.out"), "old\n") << shown;
    } else {
      EXPECT_EQ(r.status, 2) << shown;
      EXPECT_EQ(r.err, "boomerang: " + c.message + kHint) << shown;
      // When standard output is sent to s.out, setting up the redirection empties the file before
      // the program starts. In the other refused cases the old text must still be there.
      EXPECT_EQ(readWholeFile("s.out"), c.stdoutFile == "s.out" ? "" : "old\n") << shown;
      // Neither of the names that did not exist may have been created by the check itself.
      EXPECT_FALSE(fs::exists("new.txt") || fs::exists("dir/new")) << shown;
    }
  }
  // The checks in the loop do not leave the function when they fail, so the old folder is restored
  // after a mismatch too, before TearDown removes the one left here.
  fs::current_path(before);
}

// A GIF grows in a temporary file beside its path while the run goes on; a
// signal that ends the run removes it, and the old file stays.
TEST_F(ExecutableTest, ASignalDuringAGifRemovesItsTemporaryFile) {
#ifdef BOOMERANG_EXECUTABLE
  const std::string target = path("files/long.gif");
  std::ofstream(target) << "the user's own file\n";
  // Forked by hand because run() comes back with the finished child's result, while this test
  // needs the process id during the run.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    // Six plots drawn at scale 8 keep the program busy long enough for the temporary file to be
    // seen and the signal to arrive in the middle.
    execl(BOOMERANG_EXECUTABLE, BOOMERANG_EXECUTABLE, "--keys", "xx7xx7xx7xx7xx7xx7", "--gif-scale", "8", "--gif",
          target.c_str(), static_cast<char*>(nullptr));
    // Reached only if the exec fails. _exit skips the exit handlers and buffered output copied
    // from the test program, which would otherwise run or appear twice.
    _exit(127);
  }
  bool temporarySeen = false;
  // Waits at most about 10 seconds, 1000 rounds of 10 ms, and stops as soon as the file appears.
  for (int i = 0; i < 1000 && !temporarySeen; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Two entries are there from the start, "plain" and "long.gif"; a third is the temporary file.
    temporarySeen = folderEntries(files()).size() > 2;
  }
  // Even if the child has already ended, its process id stays reserved until the wait below, so
  // the signal cannot reach another process.
  kill(child, SIGTERM);
  int raw = 0;
  // Another signal may interrupt the wait; it is then taken up again, so that raw holds the
  // child's real status.
  while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(temporarySeen) << "the run ended before its GIF was begun";
  // The child has to end by the signal itself. Cleaning up and then exiting with an ordinary
  // status would hide from the caller that it was stopped.
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM) << raw;
  EXPECT_EQ(readWholeFile(target), "the user's own file\n");
  EXPECT_EQ(folderEntries(files()), (std::vector<std::string>{"long.gif", "plain"}));
#endif
}

TEST_F(ExecutableTest, ReplacingAFileKeepsItsPermissions) {
  const std::string target = path("files/menu.txt");
  std::ofstream(target) << "old\n";
  // Mode 0600 is narrower than a new file usually gets, so a replacement made with default
  // permissions would open the user's file to others and fail here.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const ChildRun r = run({"--keys", "xx", "--dump", "{dir}/menu.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Shows that the content really was replaced; otherwise unchanged permissions would prove
  // nothing.
  EXPECT_EQ(readWholeFile(target).rfind("mode text\n", 0), 0U);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ExecutableTest, WritesDevicesAndPipesInPlaceAndNeverReplacesThem) {
  for (const char* option : {"--dump", "--png"}) {
    const ChildRun null = run({"--keys", "xx9", option, "/dev/null"});
    EXPECT_EQ(null.status, 0) << null.err;
    const ChildRun full = run({"--keys", "xx9", option, "/dev/full"});
    EXPECT_EQ(full.status, 1);
    // Unlike the runs with "-", the message names the path given, even though the cause is the
    // same.
    EXPECT_EQ(full.err, "boomerang: cannot write /dev/full: No space left on device\n");
  }
  // Writing a temporary file and renaming it over the path, right for a regular file, would have
  // turned the device into one.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  const std::string fifo = path("files/pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for reading blocks until someone opens it for writing, and run() blocks until
  // the child ends. The reading therefore needs a thread of its own.
  std::thread reader([&] {
    received = readWholeFile(fifo);  // waits for the writer
  });
  const ChildRun r = run({"--keys", "xx7", "--dump", "{dir}/pipe"});
  // Should the run never have opened the pipe, this lets the reader go.
  const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // With O_NONBLOCK the open fails at once when nobody is reading, so this cannot hang after a
  // normal run. If the reader is still waiting, opening and closing the pipe gives it an end of
  // file.
  if (release >= 0) close(release);
  // The text may be looked at only after the join, as the thread writes to it until then.
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(received.rfind("mode graphics\n", 0), 0U);
  // Beginning and end together show that the dump came through the pipe whole.
  EXPECT_TRUE(received.ends_with("end\n"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(folderEntries(files()), (std::vector<std::string>{"pipe", "plain"}));
}

TEST_F(ExecutableTest, EndsWithTheProgramsStatus) {
  struct Case {
    const char* keys;
    int status;
    const char* err;
  };
  // An empty script is a normal end. Ctrl-C is pressed halfway through typing a velocity and gives
  // 130, which is 128 plus 2, the number of SIGINT; its message has no "boomerang: " in front.
  for (const Case c : {Case{"xx9", 0, ""}, Case{"", 0, ""}, Case{"xx13<CtrlC>", 130, "*Break*\n"}}) {
    const ChildRun r = run({"--keys", c.keys});
    EXPECT_EQ(r.status, c.status) << c.keys;
    EXPECT_EQ(r.err, c.err) << c.keys;
  }
}

// The menu row of a launch value in a text dump, without its trailing blanks.
std::string menuRow(const std::string& dump, const std::string& label) {
  const std::size_t at = dump.find(label);
  // Returns a text that no menu row equals, so the failed comparison names the missing label.
  if (at == std::string::npos) return "<no " + label + ">";
  // On the first line no line break is found, and npos + 1 wraps round to 0, the start of the
  // dump.
  const std::size_t start = dump.rfind('\n', at) + 1;
  std::string row = dump.substr(start, dump.find('\n', at) - start);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// A line break at the very end adds no empty last line, which the count of 206 further down relies
// on.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) out.push_back(line);
  return out;
}

TEST_F(ExecutableTest, LaunchValuesFromTheCommandLineStandOnTheMenuAndFlyTheTracedThrow) {
  // Mixes the two ways of giving a value, "--tilt=5.5" and a separate argument. The figures differ
  // from one another, so two options swapped by mistake would show on the menu.
  const std::vector<std::string> values = {"--velocity", "33.3",     "--aim",       "17.5", "--tilt=5.5",
                                           "--lay-down", "9.25",     "--view-angle", "45"};
  std::vector<std::string> menu = values;
  menu.insert(menu.end(), {"--keys", "xx", "--dump", "{dir}/menu.txt"});
  ASSERT_EQ(run(menu).status, 0);
  const std::string dump = readWholeFile(path("files/menu.txt"));
  EXPECT_EQ(menuRow(dump, "1.  VELOCITY"), "              1.  VELOCITY       ( 33.3 )");
  EXPECT_EQ(menuRow(dump, "2.  AIM"), "              2.  AIM            ( 17.5 )");
  EXPECT_EQ(menuRow(dump, "3.  TILT"), "              3.  TILT           ( 5.5 )");
  EXPECT_EQ(menuRow(dump, "4.  LAY DOWN"), "              4.  LAY DOWN       ( 9.25 )");
  EXPECT_EQ(menuRow(dump, "5.  VIEW ANGLE"), "              5.  VIEW ANGLE     ( 45 )");

  // The same values typed in at the menu draw the very same plot.
  std::vector<std::string> given = values;
  given.insert(given.end(), {"--keys", "xx7", "--dump", "{dir}/given.txt"});
  ASSERT_EQ(run(given).status, 0);
  // Reads as five entries and a plot: 1 then 33.3, 2 then 17.5, 3 then 5.5, 4 then 9.25, 5 then
  // 45, and finally 7.
  ASSERT_EQ(run({"--keys", "xx133.3<Enter>217.5<Enter>35.5<Enter>49.25<Enter>545<Enter>7", "--dump", "{dir}/typed.txt"}).status, 0);
  const std::string plot = readWholeFile(path("files/given.txt"));
  EXPECT_EQ(plot, readWholeFile(path("files/typed.txt")));

  // And it is the throw that boomerang-trace flies: every state it prints is
  // a lit dot of the top view (x, y at 2.5 pixels a metre).
#ifdef BOOMERANG_TRACE
  std::vector<std::string> traced = values;
  // Key 7 draws the four-view plot, so the trace has to be asked for the same one.
  traced.push_back("--four-view");
  ChildSetup setup;
  setup.stdoutPath = path("trace.csv");
  setup.stderrPath = path("trace.err");
  // Calls runChild directly, as run() would start the boomerang executable and put its output over
  // the other files.
  const ChildRun trace = testing::runChild(BOOMERANG_TRACE, traced, setup);
  ASSERT_EQ(trace.status, 0) << trace.err;
  const std::vector<std::string> dumped = lines(plot);
  ASSERT_EQ(dumped.size(), 206U);
  const std::vector<std::string> pixels(dumped.begin() + 5, dumped.begin() + 205);
  int dots = 0;
  for (const std::string& row : lines(trace.out)) {
    // Data rows begin with the step number; headings and other lines are passed over.
    if (row.empty() || row[0] < '0' || row[0] > '9') continue;
    std::stringstream fields(row);
    std::string step, x, y;
    std::getline(fields, step, ',');
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    // Repeats the top view's mapping from metres to pixels. A state at x = 40, y = 10 falls on
    // column 2.5 * 40 - 20 = 80 and row 95 - 2.5 * 10 = 70; rows count downwards, hence the minus
    // before y.
    const long px = std::lround(2.5F * std::stof(x) - 20.0F);
    const long py = std::lround(95.0F - 2.5F * std::stof(y));
    // States outside the 320 by 200 screen have no pixel to compare, and indexing the rows with
    // them would run past their ends.
    if (px < 0 || px >= 320 || py < 0 || py >= 200) continue;
    EXPECT_EQ(pixels[static_cast<std::size_t>(py)][static_cast<std::size_t>(px)], '3') << "step " << step;
    ++dots;
  }
  // Without this the loop would pass even if the trace printed no states or they all fell off the
  // screen.
  EXPECT_GT(dots, 100);
#endif
}

TEST_F(ExecutableTest, ExplainsTheHeadlessWayWhenNothingInteractiveCanRun) {
  // With no option the program picks a front-end itself, and the child has neither a terminal nor
  // a display to offer.
  const ChildRun r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--frontend=headless --keys"), std::string::npos) << r.err;
  // The first line break must also be the last character, which makes the message a single line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  // Asking for the terminal by name fails the same way instead of waiting for keys that cannot
  // come.
  EXPECT_EQ(run({"--frontend=terminal"}).status, 2);
}

TEST_F(ExecutableTest, AWindowWithNoDisplaySaysSoInOneLineOfItsOwn) {
  // No other library's complaint (Wayland's about XDG_RUNTIME_DIR) comes first.
  ChildSetup none;
  // Left unset in all the setups, since they are copied from this one: that is the condition under
  // which the Wayland library would print its complaint.
  none.unset.push_back("XDG_RUNTIME_DIR");
  ChildSetup unreachable = none;
  // Names a display number where no X server is expected, so that connecting is tried and fails,
  // unlike the setup with no display named.
  unreachable.set = {{"DISPLAY", ":4242"}};
  ChildSetup waylandOnly = none;
  waylandOnly.set = {{"WAYLAND_DISPLAY", "wayland-4242"}};
  std::vector<ChildSetup> setups = {none, waylandOnly};
#ifdef __SANITIZE_ADDRESS__
  // SDL's D-Bus client leaks when X11 is tried: the sanitizer suite names
  // that library in its suppressions, without which the child fails.
  const char* leakOptions = std::getenv("LSAN_OPTIONS");
  // Under the address sanitizer this setup joins only when a suppression list is in force; the
  // other two run either way.
  if (leakOptions != nullptr && std::strstr(leakOptions, "suppressions=") != nullptr) setups.push_back(unreachable);
#else
  setups.push_back(unreachable);
#endif
  for (const ChildSetup& setup : setups) {
    const ChildRun r = run({"--frontend=window"}, setup);
    EXPECT_EQ(r.status, 2);
#ifdef BOOMERANG_HAVE_WINDOW
    // Checked only in builds with the window front-end. Without it the wording is left open, and
    // just the status and the single line are required.
    EXPECT_EQ(r.err.rfind("boomerang: cannot open a window (", 0), 0U) << r.err;
#endif
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

}  // namespace
}  // namespace boomerang
