// Running a built tool as a child process: its arguments passed as they are
// (no shell), its stdout and stderr caught, its exit status. The child gets
// a clean environment of its own (locale C, no terminal).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/WholeFile.h"

namespace boomerang::testing {

struct ToolRun {
  int status = -1;  // the exit status, or 128 + N after signal N
  std::string out, err;
};

struct ToolSettings {
  std::string stdoutPath;  // instead of a pipe, e.g. "/dev/full"
  rlim_t fileSizeLimit = RLIM_INFINITY;  // RLIMIT_FSIZE in bytes, as ulimit -f sets it
};

inline ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                       const ToolSettings& settings = {}) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    if (settings.stdoutPath.empty()) {
      dup2(outPipe[1], STDOUT_FILENO);
    } else {
      const int fd = open(settings.stdoutPath.c_str(), O_WRONLY);
      dup2(fd, STDOUT_FILENO);
    }
    dup2(errPipe[1], STDERR_FILENO);
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (settings.fileSizeLimit != RLIM_INFINITY) {
      const rlimit limit{settings.fileSizeLimit, settings.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    signal(SIGXFSZ, SIG_DFL);
    setenv("LC_ALL", "C", 1);
    unsetenv("TERM");
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  ToolRun run;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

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

}  // namespace boomerang::testing
