// A process's state as /proc has it, for tests that stop a program and
// send it input while it cannot read.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace boomerang::testing {

// Whether the process is stopped (state T), waiting up to ten seconds for it.
inline bool stoppedSoon(pid_t pid) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    if (stat >> id >> name >> state && state == "T") return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace boomerang::testing
