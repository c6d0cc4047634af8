// Key delivery from the script, and the headless run of the whole program.
#include "host/headless/HeadlessHost.h"

#include <utility>

#include "app/Program.h"

namespace boomerang {

HeadlessHost::HeadlessHost(ScriptKeys keys) : keys_(std::move(keys)) {}

KeyString HeadlessHost::take() {
  emptyPolls_ = 0;
  return keys_.take(next_);
}

KeyString HeadlessHost::pollKey() {
  ++polls_;
  if (const std::optional<int> after = keys_.atEnd(next_) ? std::nullopt : keys_.afterPolls(next_)) {
    if (emptyPolls_ >= *after) return take();
    ++emptyPolls_;
  }
  return {};
}

KeyString HeadlessHost::waitKey() {
  ++waits_;
  if (keys_.atEnd(next_)) {
    ProgramOutcome stopped;
    stopped.kind = ProgramOutcome::Kind::HostStopped;
    throw ProgramEnd{stopped};
  }
  return take();
}

void HeadlessHost::present(const Display&) { ++presents_; }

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
