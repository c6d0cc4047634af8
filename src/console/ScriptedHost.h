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

class ScriptedHost : public Host {
 public:
  ScriptedHost() = default;
  explicit ScriptedHost(std::vector<ScriptedKey> keys);

  // Behind the keys given so far.
  void add(ScriptedKey key) { keys_.push_back(std::move(key)); }

  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;

  int polls() const { return polls_; }
  int waits() const { return waits_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  std::size_t keysLeft() const { return keys_.size() - next_; }
  bool ended() const { return ended_; }
  const ProgramOutcome& outcome() const { return outcome_; }
  // The display as the program left it; blank until the program has ended.
  const Display& finalDisplay() const { return *finalDisplay_; }

 private:
  KeyString take();

  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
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
