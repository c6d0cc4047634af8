// Child processes for the tests that drive the real executable: start with
// the test's own environment, wait with a deadline, and never outlive the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace boomerang::testing {

using namespace std::chrono_literals;

// A program on the PATH, or empty.
inline std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// A home of the test program's own for its children, so that nothing they
// start (a shell, the graphics libraries' shader cache) reads or writes the
// user's files. Made on first use, removed when the program ends.
class PrivateHome {
 public:
  static const std::string& path() {
    static PrivateHome home;
    return home.path_;
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "boomerang-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::error_code ignored;
    std::filesystem::create_directory(path_ + "/runtime", ignored);
    std::filesystem::permissions(path_ + "/runtime", std::filesystem::perms::owner_all, ignored);
  }
  ~PrivateHome() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string path_;
};

// The name of a "NAME=value" entry, with its '='.
inline std::string_view environmentName(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  return equals == std::string_view::npos ? entry : entry.substr(0, equals + 1);
}

// What a test's child starts with: our environment without what leads to the
// user's desktop (displays, the session bus, X authority, SDL's settings) and
// with a private home, then the test's own settings, each in place of an
// inherited one of the same name.
inline std::vector<std::string> childEnvironment(const std::vector<std::string>& settings) {
  static constexpr std::string_view kDropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=",
                                                  "XAUTHORITY=", "DBUS_SESSION_BUS_ADDRESS=", "TMUX="};
  const std::string& home = PrivateHome::path();
  std::vector<std::string> own;
  if (!home.empty()) {
    own = {"HOME=" + home,
           "XDG_CONFIG_HOME=" + home + "/.config",
           "XDG_CACHE_HOME=" + home + "/.cache",
           "XDG_DATA_HOME=" + home + "/.local/share",
           "XDG_STATE_HOME=" + home + "/.local/state",
           "XDG_RUNTIME_DIR=" + home + "/runtime",
           "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home + "/runtime/no-bus"};
  }
  own.push_back("HISTFILE=");
  own.push_back("MESA_SHADER_CACHE_DISABLE=true");
  own.insert(own.end(), settings.begin(), settings.end());

  const auto replaced = [&own](std::string_view name) {
    for (const std::string& entry : own) {
      if (environmentName(entry) == name) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view name = environmentName(*e);
    bool dropped = name.starts_with("SDL_") || replaced(name);
    for (const std::string_view d : kDropped) dropped = dropped || name == d;
    if (!dropped) env.emplace_back(*e);
  }
  // A later setting of the same name wins over an earlier one.
  for (std::size_t i = 0; i < own.size(); ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < own.size() && !later; ++j) later = environmentName(own[j]) == environmentName(own[i]);
    if (!later) env.push_back(own[i]);
  }
  return env;
}

struct SpawnOptions {
  std::vector<std::string> environment;  // "NAME=value", each in place of an inherited one
  std::string directory;                 // working directory, empty: ours
  std::string output;                    // file for stdout and stderr, empty: /dev/null
  int keepFd = -1;                       // a descriptor the child inherits
};

class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& argv, const SpawnOptions& options) { start(argv, options); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }

  pid_t pid() const { return pid_; }
  bool running() {
    poll();
    return pid_ > 0 && !status_;
  }

  // The exit status (128 + signal for a killed child), or nothing at the deadline.
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!poll() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    return status_;
  }

  // Whether it ended by a signal's default action rather than by exiting.
  bool killed() const { return killed_; }

  void signal(int number) {
    if (pid_ > 0 && !status_) ::kill(pid_, number);
  }

  void stop() {
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGTERM);
    if (!wait(2s)) {
      ::kill(pid_, SIGKILL);
      wait(5s);
    }
  }

 private:
  void start(const std::vector<std::string>& argv, const SpawnOptions& options) {
    const std::vector<std::string> env = childEnvironment(options.environment);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string output = options.output.empty() ? "/dev/null" : options.output;

    pid_ = ::fork();
    if (pid_ != 0) return;
    // The child: only async-signal-safe calls from here to exec.
    ::setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0) ::dup2(in, 0);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    if (options.keepFd >= 0) ::fcntl(options.keepFd, F_SETFD, 0);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }

  bool poll() {
    if (pid_ <= 0) return true;
    if (status_) return true;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      killed_ = WIFSIGNALED(raw);
      return true;
    }
    return false;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
  bool killed_ = false;
};

// Runs a program to its end and returns what it printed, or nothing when it
// failed or overran the deadline.
inline std::optional<std::string> runCapture(const std::vector<std::string>& argv, const SpawnOptions& base,
                                             std::chrono::milliseconds timeout) {
  char name[] = "/tmp/boomerang-capture-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  SpawnOptions options = base;
  options.output = name;
  Child child(argv, options);
  const std::optional<int> status = child.wait(timeout);
  child.stop();
  std::string text;
  if (std::FILE* f = std::fopen(name, "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  ::unlink(name);
  if (!status || *status != 0) return std::nullopt;
  return text;
}

// Xvfb on a display number of its own choosing, stopped with the object.
class VirtualDisplay {
 public:
  // Empty `name()` when Xvfb is missing or does not start.
  explicit VirtualDisplay(const std::string& xvfb, const std::string& size = "1280x1024") {
    int fds[2];
    if (xvfb.empty() || ::pipe(fds) != 0) return;
    SpawnOptions options;
    options.keepFd = fds[1];
    server_ = std::make_unique<Child>(
        std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", size + "x24",
                                 "-nolisten", "tcp"},
        options);
    ::close(fds[1]);
    // Xvfb writes the display number when it is ready for clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (::poll(&p, 1, 100) > 0) {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(fds[0]);
    if (const std::size_t end = number.find('\n'); end != std::string::npos) name_ = std::string(1, ':').append(number, 0, end);
  }
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
};

}  // namespace boomerang::testing
