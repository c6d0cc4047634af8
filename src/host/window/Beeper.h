// The line editor's beep through SDL audio: the machine's two tones as a
// square wave (console/Machine.h). The device opens at the first beep and
// closes again when it has been quiet for a while, so that an idle program
// keeps no audio thread busy. Without an audio device the beep is silent.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "console/Machine.h"

namespace boomerang {

inline constexpr std::int16_t kBeepAmplitude = 6000;

// The two tones as 16-bit mono samples at the given rate.
std::vector<std::int16_t> beepSamples(int sampleRate);

class Beeper {
 public:
  Beeper() = default;
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  ~Beeper();

  // Starts a beep and returns at once; a beep asked for while one is still
  // waiting to be played is dropped rather than queued up.
  void beep();
  // Closes the device once the last beep has been quiet for a while.
  void idle();
  // Whether sound is still queued for the device.
  bool playing() const;
  // When idle() should next be called (SDL_GetTicks64 time), 0 for never.
  Uint64 idleDeadline() const;

 private:
  bool open();
  void close();

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool unavailable_ = false;
  bool subsystem_ = false;
  Uint64 lastBeep_ = 0;
};

}  // namespace boomerang
