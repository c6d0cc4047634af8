// The messages that the man pages show are the programs' own: every example
// block line "$ COMMAND" is run (the programs from this build), and the lines
// after it are what it prints, standard output and error together.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using testing::ChildRun;
using testing::ChildSetup;
using testing::runChild;
using testing::TemporaryFolder;

struct Sample {
  std::string command;
  std::string output;
};

// The man page's escapes as the reader sees them.
std::string plain(std::string line) {
  const std::vector<std::pair<std::string, std::string>> escapes = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}};
  for (const auto& [escape, text] : escapes) {
    for (std::size_t at = line.find(escape); at != std::string::npos; at = line.find(escape, at + text.size())) {
      line.replace(at, escape.size(), text);
    }
  }
  return line;
}

std::vector<Sample> samplesOf(const std::string& page) {
  std::ifstream file(std::string(BOOMERANG_SOURCE_DIR) + "/packaging/man/" + page);
  std::vector<Sample> samples;
  bool inExample = false, inSample = false;
  for (std::string line; std::getline(file, line);) {
    if (line == ".EX" || line == ".EE") {
      inExample = line == ".EX";
      inSample = false;
    } else if (inExample && line.starts_with("$ ")) {
      samples.push_back({plain(line.substr(2)), ""});
      inSample = true;
    } else if (inSample && !line.starts_with(".")) {
      samples.back().output += plain(line) + "\n";
    }
  }
  return samples;
}

std::string binFolder() {
  const std::string trace = BOOMERANG_TRACE;
  return trace.substr(0, trace.rfind('/'));
}

TEST(ManPageSamplesTest, EverySampleMessageIsWhatTheProgramSays) {
  int count = 0;
  for (const std::string page : {"boomerang.6", "boomerang-trace.1", "boomerang-explore.1"}) {
    for (const Sample& sample : samplesOf(page)) {
      SCOPED_TRACE(page + ": " + sample.command);
      ++count;
      const TemporaryFolder folder;
      ChildSetup setup;
      setup.stdoutPath = folder.file("out");
      setup.stderrPath = folder.file("out");
      setup.unset.push_back("TERM");
      setup.set = {{"LC_ALL", "C"}, {"PATH", binFolder() + ":/usr/bin:/bin"}, {"HOME", folder.path()}};
      const ChildRun run = runChild("/bin/bash", {"-c", "cd \"$0\" && { " + sample.command + "; } 2>&1", folder.path()}, setup);
      EXPECT_EQ(run.out, sample.output);
    }
  }
  EXPECT_GE(count, 5);  // the samples are found at all
}

}  // namespace
}  // namespace boomerang
