// Key delivery from the script, and the headless run of the whole program.
#include "host/headless/HeadlessHost.h"

#include <utility>

#include "app/Program.h"
#include "host/common/RgbImage.h"

namespace boomerang {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}

KeyString HeadlessHost::take() {
  KeyString key = std::move(keys_[next_].key);
  ++next_;
  emptyPolls_ = 0;
  return key;
}

KeyString HeadlessHost::pollKey() {
  ++polls_;
  if (next_ < keys_.size() && keys_[next_].afterPolls) {
    if (emptyPolls_ >= *keys_[next_].afterPolls) return take();
    ++emptyPolls_;
  }
  return {};
}

KeyString HeadlessHost::waitKey() {
  ++waits_;
  if (next_ >= keys_.size()) {
    ProgramOutcome stopped;
    stopped.kind = ProgramOutcome::Kind::HostStopped;
    throw ProgramEnd{stopped};
  }
  return take();
}

void HeadlessHost::present(const Display& display) {
  ++presents_;
  if (recorder_ != nullptr) recorder_->add(renderDisplay(display), display.screenKind == ScreenKind::Graphics);
}

void HeadlessHost::beep() { ++beeps_; }

void HeadlessHost::programEnded(const Display& display, const ProgramOutcome& outcome) {
  ended_ = true;
  outcome_ = outcome;
  *finalDisplay_ = display;
}

HeadlessRun runHeadless(const std::string& script) {
  ParsedKeyScript parsed = parseKeyScript(script);
  if (!parsed.ok()) throw std::invalid_argument("key script: " + parsed.error->describe());
  HeadlessHost host(std::move(parsed.keys));
  HeadlessRun run{runProgram(host), {}};
  run.display = host.finalDisplay();
  return run;
}

}  // namespace boomerang
