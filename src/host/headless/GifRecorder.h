// The screens of a session as an animated GIF in the PC's 16 colours (and a
// transparent one for what a frame keeps): a plot's drawings at their paced
// times (60 a second), other screens held for a while, the last one held
// longer; each frame only the rectangle that changed. The same code writes
// the headless front-end's --gif and the page's saved GIFs, so both give the
// same bytes.
//
// The GIF shows the screen as a monitor does, 4:3: 640 x 480, a 320-pixel
// screen at double width and every row of the screen two or three rows high
// (3, 2, 3, 2, 2 over and over). Each frame is a whole pixel per pixel, no
// blends, so that the 16 colours stay the only ones and repeated rows keep
// the LZW coding short. The screen's own shape, 640 x 200, is there for tools.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/RgbImage.h"

namespace boomerang {

class GifRecorder {
 public:
  enum class Shape {
    Display,  // 640 x 480, the 4:3 picture
    Source,   // 640 x 200, each row of the screen one row of the GIF
  };

  // The frames are the shape's size times `scale`; a 320-pixel screen is
  // drawn at double width.
  explicit GifRecorder(int scale = 1, Shape shape = Shape::Display);

  int width() const { return width_; }
  int height() const { return height_; }

  // A picture shown from now on: `paced` for a plot's drawing, which lasts
  // 1/60 s; any other screen is held.
  void add(const RgbImage& picture, bool paced);
  // The GIF of what was added so far, the last picture held; recording can go on.
  std::vector<std::uint8_t> finished() const;
  bool empty() const { return !pending_.has; }
  // The bytes held so far, for a caller that limits its memory.
  std::size_t size() const { return bytes_.size(); }

  // Times in 1/300 s, a common multiple of a drawing's 1/60 s and the GIF's 1/100 s.
  static constexpr int kPacedUnits = 5;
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

  void emit(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& picture,
            std::vector<std::uint8_t>& shown, int delayCs) const;

  int scale_;
  int width_;   // the GIF's, kWidth times scale_
  int height_;  // kHeight or kDisplayHeight times scale_
  std::vector<std::uint8_t> bytes_;  // the header and the frames written so far
  std::vector<std::uint8_t> shown_;  // the picture after them (empty before the first)
  Pending pending_;
};

}  // namespace boomerang
