// What the end-to-end tests of the terminal front-end share: the built
// executable run in a private tmux server of a fixed size, keys sent to it,
// its screen and state read back.
#pragma once

#ifdef BOOMERANG_EXECUTABLE

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace boomerang::tmux_test {

using namespace std::chrono_literals;

// Runs a shell command with a time limit and returns what it printed.
inline std::string run(const std::string& command, int* status = nullptr) {
  const std::string limited = "timeout 10 " + command + " 2>/dev/null";
  std::string output;
  FILE* pipe = ::popen(limited.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int result = ::pclose(pipe);
  if (status != nullptr) *status = result;
  return output;
}

inline bool haveTmux() {
  int status = -1;
  run("tmux -V", &status);
  return status == 0;
}

inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string programCommand(const std::string& arguments) {
  return std::string(BOOMERANG_EXECUTABLE) + " --frontend=terminal " + arguments;
}

// A pane that runs the program, then reports its exit status and whether the
// terminal is back in cooked mode with echo: icanon and echo come out one a
// line only when they are on (not "-icanon").
inline std::string programScript(const std::string& arguments) {
  return "sh -c " + quoted(programCommand(arguments) +
                           "; echo EXIT=$?; echo COOKED=$(stty -a | tr ' ;' '\\n\\n' | grep -cxE 'icanon|echo');"
                           " exec sleep 60");
}

// An interactive shell with job control, for stopping and continuing the
// program; an empty HISTFILE keeps its history out of every file.
inline std::string interactiveShell() { return "env PS1='$ ' HISTFILE= bash --norc --noprofile -i"; }

// One tmux server on its own socket with one pane of a fixed size, in a
// folder of its own that is also the home of everything it runs.
class TmuxSession {
 public:
  TmuxSession(int columns, int rows, const std::string& paneCommand) {
    static int counter = 0;
    socket_ = "boomerang-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string folder = (std::filesystem::temp_directory_path() / "boomerang-tmux-XXXXXX").string();
    if (::mkdtemp(folder.data()) != nullptr) home_ = folder;
    run(tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " -s main " + quoted("env -u COLORTERM TERM=tmux-256color LC_ALL=C.UTF-8 " + paneCommand)));
    run(tmux("set-option -g window-size manual"));
    socketPath_ = run(tmux("display-message -p '#{socket_path}'"));
    while (!socketPath_.empty() && std::isspace(static_cast<unsigned char>(socketPath_.back()))) socketPath_.pop_back();
  }
  ~TmuxSession() {
    run(tmux("kill-server"));
    // The server leaves its socket behind.
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string screen() { return run(tmux("capture-pane -p -t main")); }
  // The screen with its colours as SGR sequences.
  std::string colouredScreen() { return run(tmux("capture-pane -p -e -t main")); }
  void keys(const std::string& keys) { run(tmux("send-keys -t main " + keys)); }
  void text(const std::string& text) { run(tmux("send-keys -t main -l " + quoted(text))); }
  void resize(int columns, int rows) {
    run(tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows)));
  }

  // A tmux format of the pane ("#{alternate_on}"), expanded.
  std::string paneFormat(const std::string& format) {
    std::string value = run(tmux("display-message -p -t main " + quoted(format)));
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    return value;
  }

  // Waits (up to ten seconds) until the screen passes the test.
  bool waitFor(const std::function<bool(const std::string&)>& test) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      last_ = screen();
      if (test(last_)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  bool waitFor(const std::string& text) {
    return waitFor([&text](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  const std::string& lastScreen() const { return last_; }

  // The program's process: the child of the pane's shell.
  int programPid() {
    const int shell = std::atoi(run(tmux("display-message -p -t main '#{pane_pid}'")).c_str());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string pid, name, state;
      int parent = 0;
      if (stat >> pid >> name >> state >> parent && parent == shell) return std::atoi(pid.c_str());
    }
    return 0;
  }

 private:
  // The server takes its environment from the first client: none of the
  // user's displays, session bus, files or shell history reach the panes.
  std::string tmux(const std::string& arguments) const {
    const std::string home = quoted(home_.empty() ? "/nonexistent" : home_);
    return "env -u TMUX -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS HISTFILE= HOME=" + home +
           " XDG_CONFIG_HOME=" + home + "/.config XDG_CACHE_HOME=" + home + "/.cache XDG_DATA_HOME=" + home +
           "/.local/share XDG_STATE_HOME=" + home + "/.local/state TMUX_TMPDIR=" + home + " tmux -u -L " + socket_ +
           " " + arguments;
  }
  std::string home_;
  std::string socket_;
  std::string socketPath_;
  std::string last_;
};

// Waits for the report of the pane's script: the program ended with `status`
// and left the terminal cooked, with echo.
inline ::testing::AssertionResult endedRestored(TmuxSession& tmux, int status) {
  if (!tmux.waitFor("COOKED=")) return ::testing::AssertionFailure() << "no end report\n" << tmux.lastScreen();
  const std::string& screen = tmux.lastScreen();
  if (screen.find("EXIT=" + std::to_string(status) + "\n") == std::string::npos ||
      screen.find("COOKED=2") == std::string::npos) {
    return ::testing::AssertionFailure() << screen;
  }
  return ::testing::AssertionSuccess();
}

inline bool contains(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }

}  // namespace boomerang::tmux_test

#endif
