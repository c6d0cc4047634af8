// A host whose keys are given in advance: the headless front-end's, and the
// tests'. It has no display and no terminal.
//
// What it does:
//  - a key is taken by the next wait for a key; polls do not take keys that
//    are only for waits, so a flight runs to its landing;
//  - a key given "after N polls" arrives in the keyboard buffer after N more
//    polls that found nothing, and a wait takes it at once;
//  - when the keys are used up and the program waits for a key, the program
//    is stopped (ProgramOutcome::Kind::HostStopped);
//  - the polls, waits, presents and beeps are counted, and the display the
//    program left behind is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "console/Host.h"

namespace boomerang {

struct ScriptedKey {
  KeyString key;
  // Empty: the key is only taken by a wait. N: it arrives after N empty polls
  // (0: it is typed ahead and waiting at the next poll).
  std::optional<int> afterPolls;
  friend bool operator==(const ScriptedKey&, const ScriptedKey&) = default;
};

// The keys of a script, held compactly, as the largest script has sixteen
// million of them: one byte for a key of one character and two for a key
// with a scan code, in order, and apart from them the keys written after
// <poll N>, which are few.
class ScriptKeys {
 public:
  ScriptKeys() = default;
  ScriptKeys(std::initializer_list<ScriptedKey> keys);

  // A key of one character, or the byte 0 and a scan code from 1 to 255.
  // Throws std::invalid_argument for any other key string.
  void push_back(const ScriptedKey& key);
  // Room for keys that take up to `bytes` bytes, so that the keys grow in place.
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void clear();
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The keys one by one, for messages and comparisons.
  std::vector<ScriptedKey> all() const;

  // Where a reading of the keys in order has got to.
  struct Position {
    std::size_t key = 0;
    std::size_t byte = 0;
    std::size_t poll = 0;
  };
  bool atEnd(const Position& at) const { return at.key >= count_; }
  // When the key at `at` (not the end) arrives; see ScriptedKey::afterPolls.
  std::optional<int> afterPolls(const Position& at) const;
  // The key at `at` (not the end), moving `at` past it.
  KeyString take(Position& at) const;

  friend bool operator==(const ScriptKeys&, const ScriptKeys&) = default;

 private:
  struct Polled {
    std::uint32_t key;  // its number in the script
    std::int32_t polls;
    friend bool operator==(const Polled&, const Polled&) = default;
  };

  // Each key's byte; the byte 0 opens a pair: 0 and its scan code, or 0 and 0
  // for the key of code 0 itself.
  std::string bytes_;
  std::vector<Polled> polled_;
  std::size_t count_ = 0;
};

class ScriptedHost : public Host {
 public:
  ScriptedHost() = default;
  explicit ScriptedHost(ScriptKeys keys);
  explicit ScriptedHost(const std::vector<ScriptedKey>& keys);

  // Behind the keys given so far.
  void add(const ScriptedKey& key) { keys_.push_back(key); }

  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;

  int polls() const { return polls_; }
  int waits() const { return waits_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  std::size_t keysLeft() const { return keys_.size() - next_.key; }
  bool ended() const { return ended_; }
  const ProgramOutcome& outcome() const { return outcome_; }
  // The display as the program left it; blank until the program has ended.
  const Display& finalDisplay() const { return *finalDisplay_; }

 private:
  KeyString take();

  ScriptKeys keys_;
  ScriptKeys::Position next_;
  int emptyPolls_ = 0;  // polls that found nothing since the last key was taken
  int polls_ = 0;
  int waits_ = 0;
  int presents_ = 0;
  int beeps_ = 0;
  bool ended_ = false;
  ProgramOutcome outcome_;
  std::unique_ptr<Display> finalDisplay_ = std::make_unique<Display>();
};

}  // namespace boomerang
