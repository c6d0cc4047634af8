// Key delivery from the keys given in advance.
#include "console/ScriptedHost.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace boomerang {

// Packs scripted keys into bytes and hands them out in order to polls and waits. Counts of polls
// are kept in a separate list, and a position of three indices walks keys, bytes and counts
// together. The host holds one such position: a wait takes the next key whatever its count, while
// a poll takes it only once its count is met, so a key meant for waits holds back those behind it.
ScriptKeys::ScriptKeys(std::initializer_list<ScriptedKey> keys) {
  for (const ScriptedKey& key : keys) push_back(key);
}

void ScriptKeys::push_back(const ScriptedKey& key) {
  const bool single = key.key.size() == 1;
  const bool scanned = key.key.size() == 2 && key.key[0] == '\0' && key.key[1] != '\0';
  if (!single && !scanned) throw std::invalid_argument("a script key is one character or a scan code");
  if (count_ >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many script keys");
  if (key.afterPolls) {
    // All checks come before the first change, so a refused key leaves the script as it was.
    if (*key.afterPolls < 0) throw std::invalid_argument("a script key cannot come after a negative count of polls");
    polled_.push_back({static_cast<std::uint32_t>(count_), *key.afterPolls});
  }
  bytes_.append(key.key);
  if (single && key.key[0] == '\0') bytes_.push_back('\0');
  ++count_;
}

void ScriptKeys::clear() {
  bytes_.clear();
  polled_.clear();
  count_ = 0;
}

std::vector<ScriptedKey> ScriptKeys::all() const {
  std::vector<ScriptedKey> keys;
  keys.reserve(count_);
  for (Position at; !atEnd(at);) {
    // Asked before take, which moves the position past this key's count.
    const std::optional<int> polls = afterPolls(at);
    keys.push_back({take(at), polls});
  }
  return keys;
}

std::optional<int> ScriptKeys::afterPolls(const Position& at) const {
  // Counts are stored in key order, so comparing the next one is enough and no search is needed.
  if (at.poll < polled_.size() && polled_[at.poll].key == at.key) return polled_[at.poll].polls;
  return std::nullopt;
}

KeyString ScriptKeys::take(Position& at) const {
  if (at.poll < polled_.size() && polled_[at.poll].key == at.key) ++at.poll;
  ++at.key;
  const char first = bytes_[at.byte++];
  if (first != '\0') return KeyString(1, first);
  const char second = bytes_[at.byte++];
  return second == '\0' ? KeyString(1, '\0') : KeyString{'\0', second};
}

ScriptedHost::ScriptedHost(ScriptKeys keys) : keys_(std::move(keys)) {}

ScriptedHost::ScriptedHost(const std::vector<ScriptedKey>& keys) {
  for (const ScriptedKey& key : keys) keys_.push_back(key);
}

KeyString ScriptedHost::take() {
  // The next key's count of empty polls starts afresh, whether a poll or a wait took this one.
  emptyPolls_ = 0;
  return keys_.take(next_);
}

KeyString ScriptedHost::pollKey() {
  ++polls_;
  if (const std::optional<int> after = keys_.atEnd(next_) ? std::nullopt : keys_.afterPolls(next_)) {
    // With a count of 2, two polls find nothing and the third takes the key; with 0 the first poll
    // does.
    if (emptyPolls_ >= *after) return take();
    ++emptyPolls_;
  }
  return {};
}

KeyString ScriptedHost::waitKey() {
  ++waits_;
  if (keys_.atEnd(next_)) {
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
