// The display as the user sees it, as RGB pixels: what the window paints,
// what screenshots and --png files hold.
#pragma once

#include <vector>

#include "console/Display.h"

namespace boomerang {

// Row-major pixels, `width` per row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The 80-column text screen as 640 x 200 pixels, the 40-column text screen
// and the graphics screen as 320 x 200. `blinkOn` is the phase of the blink:
// when it is false, blinking characters show only their background and the
// cursor mark is off.
RgbImage renderDisplay(const Display& display, bool blinkOn = true);
// Renders only rows `top` up to `bottom` of the display into `image`, which
// holds a picture of it from before; of another size, it is rendered whole.
void renderDisplayRows(const Display& display, bool blinkOn, RgbImage& image, int top, int bottom);

}  // namespace boomerang
