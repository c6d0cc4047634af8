// Measures the window front-end on Xvfb (no figures are asserted):
//  - the CPU that the boomerang executable uses over 10 s at the menu, and
//    over 10 s of number entry, where the cursor blinks;
//  - the time from a key to the presented frame that shows its effect, with
//    keys pushed into SDL's queue while the program runs on a real window;
//  - how long the default flight takes to grow at 60 frames a second, and
//    with --speed instant.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "Processes.h"
#include "app/Program.h"
#include "host/window/WindowHost.h"

namespace boomerang {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double cpuSeconds(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  char buffer[1024] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // Fields 14 and 15, user and system time, counted after the command's closing parenthesis.
  const char* p = std::strrchr(buffer, ')');
  if (p == nullptr) return -1;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void measureIdleCpu(const std::string& executable, const std::string& display, const std::string& xdotool) {
  testing::SpawnOptions options;
  options.environment = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
  testing::Child program({executable, "--frontend=window"}, options);
  testing::SpawnOptions onDisplay;
  onDisplay.environment = {"DISPLAY=" + display};
  const auto window = testing::runCapture({xdotool, "search", "--sync", "--name", "^boomerang$"}, onDisplay, 20s);
  if (!window) {
    std::printf("idle CPU: no window appeared\n");
    return;
  }
  const std::string id = window->substr(0, window->find('\n'));
  testing::runCapture({xdotool, "windowfocus", id}, onDisplay, 10s);
  testing::runCapture({xdotool, "key", "space", "space"}, onDisplay, 10s);
  std::this_thread::sleep_for(1s);
  for (const char* phase : {"at the menu", "in number entry (blinking cursor)"}) {
    const double before = cpuSeconds(program.pid());
    std::this_thread::sleep_for(10s);
    const double used = cpuSeconds(program.pid()) - before;
    std::printf("CPU %s over 10 s: %.2f s (%.2f%% of a core)\n", phase, used, used * 10);
    testing::runCapture({xdotool, "key", "1"}, onDisplay, 10s);
    std::this_thread::sleep_for(1s);
  }
  program.stop();
}

// Forwards to the window host and notes when each frame has been presented.
class TimingHost : public Host {
 public:
  explicit TimingHost(WindowHost& host) : host_(host) {}
  KeyString pollKey() override { return host_.pollKey(); }
  KeyString waitKey() override { return host_.waitKey(); }
  void present(const Display& display) override {
    host_.present(display);
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    presents_.push_back({now, display.screenKind == ScreenKind::Graphics});
  }
  void beep() override { host_.beep(); }
  void programEnded(const Display& display, const ProgramOutcome& outcome) override {
    host_.programEnded(display, outcome);
  }

  struct Present {
    Clock::time_point at;
    bool graphics;
  };
  std::vector<Present> presents() {
    std::lock_guard lock(mutex_);
    return presents_;
  }

 private:
  WindowHost& host_;
  std::mutex mutex_;
  std::vector<Present> presents_;
};

// Enter arrives as a key; everything else as typed text.
void pushKey(const char* text) {
  SDL_Event event{};
  if (std::strcmp(text, "\r") == 0) {
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
  } else {
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  }
  SDL_PushEvent(&event);
}

void measureLatency(const std::string& display, bool instant) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  HostOptions options;
  options.instant = instant;
  std::string error;
  std::unique_ptr<WindowHost> window = WindowHost::open(options, error);
  if (!window) {
    std::printf("key to frame: no window (%s)\n", error.c_str());
    return;
  }
  TimingHost timing(*window);
  struct Key {
    const char* text;
    const char* what;
    std::chrono::milliseconds settle;
  };
  // The default flight comes first, before the entry changes the velocity.
  const std::vector<Key> keys = {
      {" ", "page 1 to page 2", 300ms}, {" ", "page 2 to the menu", 300ms},
      {"6", "menu to the first drawing of a flight", 4000ms}, {" ", "finished plot to the menu", 300ms},
      {"1", "menu to number entry", 300ms}, {"3", "echo of a typed digit", 300ms},
      {"\r", "entry back to the menu", 300ms}, {"7", "menu to a four-view flight", 300ms},
      {" ", "a flight abandoned to the menu", 300ms}, {"9", "end", 0ms}};
  std::vector<Clock::time_point> pushed(keys.size());
  std::atomic<bool> done = false;
  std::thread typist([&] {
    std::this_thread::sleep_for(1s);
    for (std::size_t i = 0; i < keys.size() && !done; ++i) {
      pushed[i] = Clock::now();
      pushKey(keys[i].text);
      std::this_thread::sleep_for(keys[i].settle);
    }
  });
  runProgram(timing);
  done = true;
  typist.join();

  const std::vector<TimingHost::Present> presents = timing.presents();
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const auto next = std::find_if(presents.begin(), presents.end(), [&](const auto& p) { return p.at > pushed[i]; });
    if (next == presents.end()) continue;
    const double ms = std::chrono::duration<double, std::milli>(next->at - pushed[i]).count();
    if (!instant) std::printf("key to frame, %s: %.1f ms\n", keys[i].what, ms);
  }
  // The default perspective flight: its graphics frames between the "6" and the key after it.
  std::vector<Clock::time_point> flight;
  for (const auto& p : presents) {
    if (p.graphics && p.at > pushed[2] && p.at < pushed[3]) flight.push_back(p.at);
  }
  if (flight.size() > 1) {
    const double seconds = std::chrono::duration<double>(flight.back() - flight.front()).count();
    const double fromKey = std::chrono::duration<double>(flight.back() - pushed[2]).count();
    std::printf("default flight%s: %zu drawings over %.3f s, finished %.3f s after the key\n",
                instant ? " (--speed instant)" : "", flight.size(), seconds, fromKey);
  }
}

}  // namespace
}  // namespace boomerang

int main() {
  const std::string xvfb = boomerang::testing::findProgram("Xvfb");
  const std::string xdotool = boomerang::testing::findProgram("xdotool");
  if (xvfb.empty() || xdotool.empty()) {
    std::printf("bench-window: skipped (Xvfb or xdotool missing)\n");
    return 0;
  }
  boomerang::testing::VirtualDisplay display(xvfb);
  if (display.name().empty()) {
    std::printf("bench-window: Xvfb did not start\n");
    return 1;
  }
  const std::string executable = BOOMERANG_EXECUTABLE;
  if (!executable.empty()) {
    boomerang::measureIdleCpu(executable, display.name(), xdotool);
  } else {
    std::printf("idle CPU: skipped (the boomerang executable is not built)\n");
  }
  boomerang::measureLatency(display.name(), false);
  boomerang::measureLatency(display.name(), true);
  return 0;
}
