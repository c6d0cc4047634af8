// The emulated machine's constants, the same in every front-end: its
// keyboard buffer, the pace of its drawings, the cursor's blink and the
// beep's tones.
#pragma once

#include <chrono>
#include <cstddef>

namespace boomerang {

// The keyboard buffer holds 15 keys, as the PC's does, and a key that comes
// while it is full is dropped without a sound. Keys that come at once (one
// paste, one burst of events) all reach the buffer before the program takes
// any, so of 20 keys at once the program sees the first 15.
inline constexpr std::size_t kKeyBufferSize = 15;

// A paced plot shows each drawing of the graphics screen as a frame of its
// own, at most this many a second.
inline constexpr int kFramesPerSecond = 60;
inline constexpr std::chrono::nanoseconds kFramePeriod{1'000'000'000 / kFramesPerSecond};

// One phase of the cursor's blink (and of blinking characters), as on a PC:
// 16 frames, about 267 ms.
inline constexpr int kBlinkPhaseFrames = 16;
inline constexpr std::chrono::nanoseconds kBlinkPhase = kBlinkPhaseFrames * kFramePeriod;

// The line editor's beep: a square wave of the high tone for one tick of the
// PC's clock, then the low tone for one more.
inline constexpr int kBeepHighHz = 1000;
inline constexpr int kBeepLowHz = 500;
inline constexpr std::chrono::milliseconds kBeepTone{55};

}  // namespace boomerang
