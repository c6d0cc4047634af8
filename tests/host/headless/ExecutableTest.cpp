// The boomerang executable run as a user runs it: option errors, bad key
// scripts, headless runs with their files and exit statuses, and no hang
// when there is nothing interactive to run on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/PngFile.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string quote(const std::string& s) {
  std::string q(1, '\'');
  for (const char c : s) {
    if (c == '\'') {
      q.append("'\\''");
    } else {
      q.push_back(c);
    }
  }
  q.push_back('\'');
  return q;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef BOOMERANG_EXECUTABLE
    GTEST_SKIP() << "the executable is not part of this build";
#else
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir_ = fs::temp_directory_path() / ("boomerang-exe-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(dir_);
#endif
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // No display, session bus or terminal: stdin from /dev/null, output into files.
  Result run(const std::vector<std::string>& arguments) const {
#ifdef BOOMERANG_EXECUTABLE
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus ";
    command.append(quote(BOOMERANG_EXECUTABLE));
    for (const std::string& a : arguments) command.append(" ").append(quote(a));
    command.append(" </dev/null >").append(quote(path("stdout")));
    command.append(" 2>").append(quote(path("stderr")));
    const int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(path("stdout"));
    r.err = readFile(path("stderr"));
    return r;
#else
    (void)arguments;
    return {};
#endif
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

struct BadLine {
  std::vector<std::string> arguments;
  const char* message;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << ::testing::PrintToString(c.arguments); }

class BadCommandLine : public ExecutableTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLine, ExitsWithStatusTwoAndTheUsage) {
  const Result r = run(GetParam().arguments);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: boomerang"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(BadLine{{"--bogus"}, "unknown option --bogus"},
                      BadLine{{"--frontend"}, "--frontend needs a value"},
                      BadLine{{"--frontend=tv"}, "bad value \"tv\" for --frontend"},
                      BadLine{{"--frontend", "tv"}, "bad value \"tv\" for --frontend"},
                      BadLine{{"--speed", "fast"}, "bad value \"fast\" for --speed"},
                      BadLine{{"--colour=256"}, "bad value \"256\" for --colour"},
                      BadLine{{"--dump"}, "--dump needs a value"},
                      BadLine{{"--png="}, "--png needs a value"},
                      BadLine{{"--fullscreen=yes"}, "--fullscreen takes no value"},
                      BadLine{{"menu"}, "unexpected argument menu"},
                      BadLine{{"--frontend=window", "--dump", "d.txt"}, "are for --frontend=headless"},
                      BadLine{{"--keys", "x", "--keys-file", "/dev/null"}, "cannot be used together"},
                      BadLine{{"--keys-file", "/nonexistent/keys.txt"}, "cannot read the key script"}));

TEST_F(ExecutableTest, PrintsItsVersionAndHelp) {
  const Result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "boomerang 1.0.0\n");
  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: boomerang"), std::string::npos);
  EXPECT_NE(help.out.find("--keys-file FILE"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

TEST_F(ExecutableTest, RefusesABadKeyScriptWithItsPosition) {
  const Result text = run({"--keys", "xx<Nope>"});
  EXPECT_EQ(text.status, 2);
  EXPECT_NE(text.err.find("--keys: character 3: unknown key name <Nope>"), std::string::npos) << text.err;

  std::ofstream(path("keys.txt")) << "xx\n<code 300>\n";
  const Result file = run({"--keys-file", path("keys.txt")});
  EXPECT_EQ(file.status, 2);
  EXPECT_NE(file.err.find(path("keys.txt") + ":2:1 (character 4): <code 300>"), std::string::npos) << file.err;
}

TEST_F(ExecutableTest, WritesTheFinalScreenAsADumpAndAPicture) {
  const Result r = run({"--keys", "xx7", "--dump", path("plot.txt"), "--png", path("plot.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(path("plot.txt")).rfind("mode graphics\nbackground 1\npalette 3\n", 0), 0U);
  RgbImage picture;
  std::string error;
  ASSERT_TRUE(readPng(path("plot.png"), picture, error)) << error;
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
}

TEST_F(ExecutableTest, ReadsAKeyScriptOverSeveralLines) {
  std::ofstream(path("keys.txt")) << "xx\n1\n20<Enter>\n";
  const Result r = run({"--keys-file", path("keys.txt"), "--dump", path("menu.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(readFile(path("menu.txt")).find("VELOCITY       ( 20 )"), std::string::npos);
}

TEST_F(ExecutableTest, EndsWithTheProgramsStatus) {
  struct Case {
    const char* keys;
    int status;
    const char* err;
  };
  for (const Case c : {Case{"xx9", 0, ""}, Case{"", 0, ""}, Case{"xx13<CtrlC>", 130, "*Break*\n"}}) {
    const Result r = run({"--keys", c.keys});
    EXPECT_EQ(r.status, c.status) << c.keys;
    EXPECT_EQ(r.err, c.err) << c.keys;
  }
}

TEST_F(ExecutableTest, SaysSoWhenAFileCannotBeWritten) {
  const Result r = run({"--keys", "xx9", "--dump", path("no-folder/d.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the dump"), std::string::npos) << r.err;
}

TEST_F(ExecutableTest, ExplainsTheHeadlessWayWhenNothingInteractiveCanRun) {
  const Result r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--frontend=headless --keys"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_EQ(run({"--frontend=terminal"}).status, 2);
  EXPECT_EQ(run({"--frontend=window"}).status, 2);
}

}  // namespace
}  // namespace boomerang
