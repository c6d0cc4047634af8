// The headless front-end's host: the program with no display and no terminal,
// its keys from a key script.
//
// What it does:
//  - a script key is taken by the next wait for a key; polls that do not wait
//    find nothing, so a flight runs to its landing;
//  - a key written after "<poll N>" arrives in the keyboard buffer after N
//    more polls that found nothing, and a wait takes it at once;
//  - when the script is used up and the program waits for a key, the program
//    is stopped (ProgramOutcome::Kind::HostStopped);
//  - the display the program left behind is kept for a dump or a picture.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Host.h"
#include "host/headless/GifRecorder.h"
#include "host/headless/KeyScript.h"

namespace boomerang {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(std::vector<ScriptKey> keys);

  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;

  // Every picture shown from now on goes into `recorder` too.
  void recordInto(GifRecorder& recorder) { recorder_ = &recorder; }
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

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  int emptyPolls_ = 0;  // polls that found nothing since the last key was taken
  int polls_ = 0;
  int waits_ = 0;
  int presents_ = 0;
  int beeps_ = 0;
  bool ended_ = false;
  ProgramOutcome outcome_;
  std::unique_ptr<Display> finalDisplay_ = std::make_unique<Display>();
  GifRecorder* recorder_ = nullptr;
};

struct HeadlessRun {
  ProgramOutcome outcome;
  Display display;
};

// Runs the whole program from a key script and returns how it ended and the
// display it left. Throws std::invalid_argument for a script that does not parse.
HeadlessRun runHeadless(const std::string& script);

}  // namespace boomerang
