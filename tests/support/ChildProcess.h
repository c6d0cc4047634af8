// An executable run for a test as a user runs it: its standard streams
// connected to files, a closed pipe or devices, its environment the test's
// own (a setting given here overrides an inherited one), and limits such as
// a largest file size set in the child only.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/WholeFile.h"

extern char** environ;

namespace boomerang::testing {

struct ChildRun {
  int status = -1;  // the exit status, or 128 + N after signal N
  std::string out;
  std::string err;
};

struct ChildSetup {
  std::string stdinPath = "/dev/null";
  std::string stdoutPath;          // a file, or a device such as /dev/full
  bool stdoutClosedPipe = false;   // stdout a pipe whose reading end is closed
  std::string stderrPath;
  std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE in bytes
  std::vector<std::string> unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> set;
};

// Runs `program` with `arguments`; stdout and stderr are read back from their
// files unless they went elsewhere.
inline ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildSetup& setup) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& u : setup.unset) dropped = dropped || u == name;
    for (const auto& [n, v] : setup.set) dropped = dropped || n == name;
    if (!dropped) environment.push_back(entry);
  }
  for (const auto& [n, v] : setup.set) environment.push_back(n + "=" + v);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  if (setup.stdoutClosedPipe) {
    // Closed before the child starts, so that its very first write finds no reader.
    if (pipe(pipeEnds) != 0) return {};
    close(pipeEnds[0]);
  }
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int in = open(setup.stdinPath.c_str(), O_RDONLY);
    const int out = setup.stdoutClosedPipe ? pipeEnds[1] : open(setup.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(setup.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // As a shell would start it: a closed pipe or the file size limit kills
    // unless the program itself says otherwise.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    if (setup.fileSizeLimit) {
      const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (setup.stdoutClosedPipe) close(pipeEnds[1]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  ChildRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  if (!setup.stdoutClosedPipe && setup.stdoutPath.rfind("/dev/", 0) != 0) run.out = readWholeFile(setup.stdoutPath);
  run.err = readWholeFile(setup.stderrPath);
  return run;
}

}  // namespace boomerang::testing
