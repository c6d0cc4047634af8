// A host for tests: keys from a queue, the beeps and presents counted.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/Host.h"

namespace boomerang::testing {

class FakeHost : public Host {
 public:
  FakeHost() = default;
  explicit FakeHost(std::vector<KeyString> keys) : keys_(keys.begin(), keys.end()) {}

  void type(const KeyString& key) { keys_.push_back(key); }
  void typeText(const std::string& text) {
    for (const char c : text) keys_.emplace_back(1, c);
  }
  // Keys that only waits take; polls find nothing until `polls` polls have passed.
  void typeAfterPolls(const KeyString& key, int polls) { pending_.emplace_back(key, polls); }

  KeyString pollKey() override {
    ++polls;
    if (!pending_.empty()) {
      if (pending_.front().second == 0) return takePending();
      --pending_.front().second;
    }
    return {};
  }
  KeyString waitKey() override {
    ++waits;
    if (!pending_.empty()) return takePending();
    if (keys_.empty()) throw ProgramEnd{ProgramOutcome{ProgramOutcome::Kind::HostStopped, {}, {}}};
    KeyString key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void present(const Display&) override { ++presents; }
  void beep() override { ++beeps; }
  void programEnded(const Display& d, const ProgramOutcome& o) override {
    ended = true;
    outcome = o;
    endDisplay = std::make_unique<Display>(d);
  }

  int polls = 0;
  int waits = 0;
  int presents = 0;
  int beeps = 0;
  bool ended = false;
  ProgramOutcome outcome;
  std::unique_ptr<Display> endDisplay;  // what the program left on the screen

 private:
  KeyString takePending() {
    KeyString key = pending_.front().first;
    pending_.pop_front();
    return key;
  }
  std::deque<KeyString> keys_;
  std::deque<std::pair<KeyString, int>> pending_;
};

}  // namespace boomerang::testing
