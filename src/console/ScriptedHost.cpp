// Key delivery from the keys given in advance.
#include "console/ScriptedHost.h"

#include <utility>

namespace boomerang {

ScriptedHost::ScriptedHost(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}

KeyString ScriptedHost::take() {
  KeyString key = std::move(keys_[next_].key);
  ++next_;
  emptyPolls_ = 0;
  return key;
}

KeyString ScriptedHost::pollKey() {
  ++polls_;
  if (next_ < keys_.size() && keys_[next_].afterPolls) {
    if (emptyPolls_ >= *keys_[next_].afterPolls) return take();
    ++emptyPolls_;
  }
  return {};
}

KeyString ScriptedHost::waitKey() {
  ++waits_;
  if (next_ >= keys_.size()) {
    ProgramOutcome stopped;
    stopped.kind = ProgramOutcome::Kind::HostStopped;
    throw ProgramEnd{stopped};
  }
  return take();
}

void ScriptedHost::present(const Display&) { ++presents_; }

void ScriptedHost::beep() { ++beeps_; }

void ScriptedHost::programEnded(const Display& display, const ProgramOutcome& outcome) {
  ended_ = true;
  outcome_ = outcome;
  *finalDisplay_ = display;
}

}  // namespace boomerang
