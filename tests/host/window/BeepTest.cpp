// The beep as it reaches the audio device: SDL's disk driver writes what it
// is given to a file, in which the two tones are counted out.
#include "host/window/Beeper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace boomerang {
namespace {

constexpr int kRate = 48000;  // what the beeper asks for; the disk driver takes it as it is
constexpr int kToneSamples = static_cast<int>(kRate * kBeepTone.count() / 1000);

// Plays the beeps that `play` starts into a file and returns its samples.
template <typename Play>
std::vector<std::int16_t> recordBeeps(Play play) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("boomerang-beep-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    Beeper beeper;
    play(beeper);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (beeper.playing() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(beeper.playing());
  }  // closing the device writes out the last buffer
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  std::filesystem::remove(file);
  return samples;
}

int signChanges(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int changes = 0;
  for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  }
  return changes;
}

struct Sound {
  std::size_t start = 0, length = 0;
  int peak = 0;
};

Sound soundIn(const std::vector<std::int16_t>& samples) {
  Sound sound;
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    first = std::min(first, i);
    last = i;
    sound.peak = std::max(sound.peak, std::abs(static_cast<int>(samples[i])));
  }
  if (first < samples.size()) {
    sound.start = first;
    sound.length = last - first + 1;
  }
  return sound;
}

TEST(Beep, Plays1000HzThen500HzForOneClockTickEach) {
  const std::vector<std::int16_t> samples = recordBeeps([](Beeper& b) { b.beep(); });
  const Sound sound = soundIn(samples);
  ASSERT_GT(sound.length, 0U) << "no sound in " << samples.size() << " samples";
  EXPECT_EQ(sound.length, 2U * kToneSamples);
  // 1000 Hz crosses zero twice a millisecond, 500 Hz once.
  EXPECT_NEAR(signChanges(samples, sound.start, sound.start + kToneSamples), 110, 1);
  EXPECT_NEAR(signChanges(samples, sound.start + kToneSamples, sound.start + 2 * kToneSamples), 55, 1);
  EXPECT_LE(sound.peak, 32767 / 4) << "a modest volume";
  EXPECT_GE(sound.peak, 32767 / 20);
}

TEST(Beep, ABeepAskedForWhileOneWaitsIsDropped) {
  const std::vector<std::int16_t> samples = recordBeeps([](Beeper& b) {
    b.beep();
    b.beep();
  });
  EXPECT_EQ(soundIn(samples).length, 2U * kToneSamples);
}

TEST(Beep, WithoutAnAudioDeviceIsSilentWithOneMessage) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  {
    Beeper beeper;
    beeper.beep();
    beeper.beep();
    EXPECT_FALSE(beeper.playing());
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
}

}  // namespace
}  // namespace boomerang
