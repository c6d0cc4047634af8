// The screens of a session as an animated GIF, in the screen's own pixels
// and the PC's 16 colours (and a transparent one for what a frame keeps): a plot's drawings at their paced times (60 a
// second), other screens held for a while, the last one held longer; each
// frame only the rectangle that changed. The same code writes the headless
// front-end's --gif and the page's saved GIFs, so both give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/RgbImage.h"

namespace boomerang {

class GifRecorder {
 public:
  // The frames are 640 x 200 times `scale`; a 320-pixel screen is drawn at
  // double width, as a monitor shows it.
  explicit GifRecorder(int scale = 1);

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
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;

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
  std::vector<std::uint8_t> bytes_;  // the header and the frames written so far
  std::vector<std::uint8_t> shown_;  // the picture after them (empty before the first)
  Pending pending_;
};

}  // namespace boomerang
