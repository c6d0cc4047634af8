// The screens of a session as an animated GIF in the PC's 16 colours (and a
// transparent one for what a frame keeps): a plot's drawings at their paced
// times (one a frame), other screens held for a while, the last one held
// longer; each frame only the rectangle that changed. The same code writes
// the headless front-end's --gif and the page's saved GIFs, so both give the
// same bytes.
//
// The GIF shows the screen as a monitor does, 4:3: 640 x 480, a 320-pixel
// screen at double width and every row of the screen two or three rows high
// (3, 2, 3, 2, 2 over and over). Each frame is a whole pixel per pixel, no
// blends, so that the 16 colours stay the only ones and repeated rows keep
// the LZW coding short. The screen's own shape, 640 x 200, is there for tools.
//
// Each frame's bytes go to a sink as soon as the next picture shows how long
// it lasts, so that a file on disk grows frame by frame and the recorder
// holds no more than a frame or two: the file sink of --gif, standard
// output, or the whole file in memory for the page, which hands it to the
// browser. The bytes are the same whatever the sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/Machine.h"
#include "host/common/RgbImage.h"

namespace boomerang {

// Where a GIF's bytes go, in order, as they are made.
class GifSink {
 public:
  virtual ~GifSink() = default;
  // False when the bytes cannot be kept: the recording ends there.
  virtual bool write(const std::uint8_t* bytes, std::size_t size) = 0;
};

// The whole file in memory.
class GifMemorySink final : public GifSink {
 public:
  bool write(const std::uint8_t* bytes, std::size_t size) override {
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    return true;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class GifRecorder {
 public:
  enum class Shape {
    Display,  // 640 x 480, the 4:3 picture
    Source,   // 640 x 200, each row of the screen one row of the GIF
  };

  // The frames are the shape's size times `scale`; a 320-pixel screen is
  // drawn at double width. Recorded in memory, for finished().
  explicit GifRecorder(int scale = 1, Shape shape = Shape::Display);
  // Streamed into `sink`, which must outlive the recorder; the header is
  // written at once, finish() writes the last frame and the end.
  GifRecorder(GifSink& sink, int scale = 1, Shape shape = Shape::Display);

  int width() const { return width_; }
  int height() const { return height_; }

  // A picture shown from now on: `paced` for a plot's drawing, which lasts
  // 1/60 s; any other screen is held. Throws std::bad_alloc when memory
  // runs out; nothing is added after a sink refused bytes.
  void add(const RgbImage& picture, bool paced);
  // The same for a picture whose rows outside `top` up to `bottom` are as
  // in the last one added, and so are not read again.
  void add(const RgbImage& picture, bool paced, int top, int bottom);
  // Recorded in memory: the GIF of what was added so far, the last picture
  // held; recording can go on.
  std::vector<std::uint8_t> finished() const;
  // Streamed: the last picture held and the end of the file; nothing can be
  // added after it. False when the sink refused bytes, now or before.
  bool finish();
  bool empty() const { return !pending_.has; }
  // The bytes written so far, for a caller that limits its memory.
  std::size_t size() const { return written_; }
  // The frames written so far.
  int frames() const { return frames_; }
  // Whether the sink refused bytes: the recording stopped there.
  bool failed() const { return failed_; }
  // Lets go of everything held, after an allocation failed: the recording
  // ends, what went to the sink stays as it is.
  void abandon() noexcept;

  // For tests of a recording that runs out of memory: writing frame
  // `frames` + 1 throws std::bad_alloc.
  void failAfterFramesForTesting(int frames) { failAfterFrames_ = frames; }

  // Times in 1/300 s, a common multiple of a drawing's frame and the GIF's 1/100 s.
  static constexpr int kUnitsPerSecond = 300;
  static_assert(kUnitsPerSecond % kFramesPerSecond == 0 && kUnitsPerSecond % 100 == 0);
  static constexpr int kPacedUnits = kUnitsPerSecond / kFramesPerSecond;
  static constexpr int kHeldUnits = 150;      // 0.5 s
  static constexpr int kLastHeldUnits = 900;  // 3 s more for the last screen
  // What the recorder keeps of each picture: colour indices, 640 x 200.
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kDisplayHeight = 480;

 private:
  struct Pending {
    bool has = false;
    std::vector<std::uint8_t> picture;  // colour indices, kWidth x kHeight
    int startCs = 0;                    // when it shows, in centiseconds
    long long endUnits = 0;             // when the next one shows
  };

  GifSink& sink() { return external_ != nullptr ? *external_ : memory_; }
  // Writes the header into the sink.
  void start();
  // Writes one frame into `sink`, adding its size to `written`; false when
  // the sink refused bytes.
  bool emit(GifSink& sink, const std::vector<std::uint8_t>& picture, std::vector<std::uint8_t>& shown, int delayCs,
            std::size_t& written) const;
  // The pending frame, before the next one (or the end) when delayCs says how long it showed.
  void emitPending(int delayCs);

  int scale_;
  int width_;   // the GIF's, kWidth times scale_
  int height_;  // kHeight or kDisplayHeight times scale_
  GifSink* external_ = nullptr;  // the sink streamed into, or null for memory_
  GifMemorySink memory_;
  std::size_t written_ = 0;
  int frames_ = 0;
  bool failed_ = false;
  bool ended_ = false;
  int failAfterFrames_ = -1;
  std::vector<std::uint8_t> shown_;  // the picture after the frames written (empty before the first)
  int pendingWidth_ = 0;  // of the picture that the pending frame holds
  Pending pending_;
};

}  // namespace boomerang
