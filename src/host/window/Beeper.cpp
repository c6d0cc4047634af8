// The beep: samples made here, played through SDL's queued audio.
#include "host/window/Beeper.h"

#include <algorithm>
#include <cstdio>

namespace boomerang {

namespace {

// How long an idle device stays open after a beep, in milliseconds.
constexpr Uint64 kCloseAfterMs = 3000;

}  // namespace

// Makes both tones back to back, high then low, with equal sample counts. The tone length is the
// kBeepTone count treated as milliseconds times the rate, so the buffer must be played at the same
// rate it was made for.
std::vector<std::int16_t> beepSamples(int sampleRate) {
  const int toneLength = static_cast<int>(sampleRate * kBeepTone.count() / 1000);
  std::vector<std::int16_t> samples;
  samples.reserve(2 * static_cast<std::size_t>(toneLength));
  for (const int hz : {kBeepHighHz, kBeepLowHz}) {
    for (int i = 0; i < toneLength; ++i) {
      // Half periods counted in whole samples, each tone starting on a rising edge.
      const long long halfPeriods = static_cast<long long>(i) * 2 * hz / sampleRate;
      samples.push_back(halfPeriods % 2 == 0 ? kBeepAmplitude : static_cast<std::int16_t>(-kBeepAmplitude));
    }
  }
  return samples;
}

// The device has to go before the audio subsystem that it belongs to, and the subsystem is quit
// only if open() started it.
Beeper::~Beeper() {
  close();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failure is remembered in unavailable_, so the message is printed once and later beeps return
// quietly. subsystem_ outlives close(), so a later beep reopens only the device.
bool Beeper::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "boomerang: no sound (%s)\n", SDL_GetError());
      unavailable_ = true;
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // Only the rate may differ from what was asked, so the samples can stay 16-bit mono while
  // sampleRate_ follows have.freq.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "boomerang: no sound (%s)\n", SDL_GetError());
    unavailable_ = true;
    return false;
  }
  sampleRate_ = have.freq;
  // SDL opens devices paused; without this, queued samples would never drain and playing() would
  // stay true.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Beeper::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Beeper::beep() {
  if (!open()) return;
  // Set even when the beep is then dropped, so each request postpones the closing.
  lastBeep_ = SDL_GetTicks64();
  const std::vector<std::int16_t> samples = beepSamples(sampleRate_);
  const Uint32 bytes = static_cast<Uint32>(samples.size() * sizeof(std::int16_t));
  // With half a beep or more still queued the new one is dropped, which keeps the queue below one
  // and a half beeps.
  if (SDL_GetQueuedAudioSize(device_) >= bytes / 2) return;
  SDL_QueueAudio(device_, samples.data(), bytes);
}

void Beeper::idle() {
  if (device_ != 0 && !playing() && SDL_GetTicks64() - lastBeep_ >= kCloseAfterMs) close();
}

Uint64 Beeper::idleDeadline() const {
  if (device_ == 0) return 0;
  const Uint64 closing = lastBeep_ + kCloseAfterMs;
  // A beep at 10000 gives 13000; asked again at 13050 with sound still queued, it gives 13150.
  const Uint64 now = SDL_GetTicks64();
  // While sound is still queued, look again a little later.
  return playing() || closing <= now ? std::max(closing, now + 100) : closing;
}

bool Beeper::playing() const { return device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0; }

}  // namespace boomerang
