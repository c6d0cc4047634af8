// Running a built tool as a child process: its arguments passed as they are
// (no shell), its stdout and stderr caught, its exit status. The child gets
// a clean environment of its own (locale C, no terminal).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/WholeFile.h"

namespace boomerang::testing {

using ToolRun = ChildRun;

struct ToolSettings {
  std::string stdoutPath;  // instead of a file read back, e.g. "/dev/full"
  std::optional<rlim_t> fileSizeLimit = std::nullopt;  // RLIMIT_FSIZE in bytes, as ulimit -f sets it
};

inline std::vector<std::string> splitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty() || (!text.empty() && text.back() == separator && separator == ',')) parts.push_back(part);
  return parts;
}

// The text of one field of a flat JSON object ("steps", "outcome", ...).
inline std::string jsonField(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t start = json.find(key);
  if (start == std::string::npos) return "<missing>";
  const std::size_t value = start + key.size();
  std::size_t end = std::string::npos;
  switch (json[value]) {
    case '[': end = json.find(']', value) + 1; break;
    case '{': end = json.find('}', value) + 1; break;
    case '"': end = json.find('"', value + 1) + 1; break;
    default: end = json.find_first_of(",}", value); break;
  }
  return json.substr(value, end - value);
}

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/boomerang-explore-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                       const ToolSettings& settings = {}) {
  const TemporaryFolder folder;
  ChildSetup setup;
  setup.stdoutPath = settings.stdoutPath.empty() ? folder.file("out") : settings.stdoutPath;
  setup.stderrPath = folder.file("err");
  setup.fileSizeLimit = settings.fileSizeLimit;
  setup.unset.push_back("TERM");
  setup.set = {{"LC_ALL", "C"}};
  return runChild(program, arguments, setup);
}

}  // namespace boomerang::testing
