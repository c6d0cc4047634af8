// Reading back what a renderer drew, and measuring one-pixel strokes in it:
// how wide a stroke of the screen came out in the frame, counted in frame
// pixels, blended edge pixels counted by how much of the stroke they carry.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/common/PictureScale.h"
#include "host/common/RgbImage.h"

namespace boomerang::testing {

// The renderer's output as RGB pixels; empty when SDL cannot read it.
inline RgbImage readFrame(SDL_Renderer* renderer) {
  RgbImage frame;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame.pixels.data(), width * 3) != 0) return {};
  return frame;
}

// How far `shown` lies from `background` toward `ink`, 0 to 1.
inline double inkFraction(Rgb shown, Rgb background, Rgb ink) {
  const double dr = ink.r - background.r, dg = ink.g - background.g, db = ink.b - background.b;
  const double length = dr * dr + dg * dg + db * db;
  if (length == 0) return 0;
  const double along = (shown.r - background.r) * dr + (shown.g - background.g) * dg + (shown.b - background.b) * db;
  return std::clamp(along / length, 0.0, 1.0);
}

struct Stroke {
  double coverage = 0;  // the ink, in frame pixels: its width as the eye sees it
  int touched = 0;      // frame pixels with any of it
  int solid = 0;        // frame pixels wholly of it
  double peak = 0;      // the strongest pixel's ink fraction
};

// A one-pixel stroke across the picture: source pixel `index` of `sourceSize`
// along one axis of `rect`, read along the frame row (vertical = false) or
// column (vertical = true) at frame position `at`.
inline Stroke measureStroke(const RgbImage& frame, const PictureRect& rect, bool vertical, int at, int index,
                            int sourceSize, Rgb background, Rgb ink) {
  const int offset = vertical ? rect.y : rect.x;
  const int length = vertical ? rect.height : rect.width;
  const double from = offset + static_cast<double>(index) * length / sourceSize;
  const double to = offset + static_cast<double>(index + 1) * length / sourceSize;
  Stroke stroke;
  for (int p = std::max(offset, static_cast<int>(std::floor(from)) - 2);
       p < std::min(offset + length, static_cast<int>(std::ceil(to)) + 2); ++p) {
    const Rgb shown = vertical ? frame.at(at, p) : frame.at(p, at);
    const double f = inkFraction(shown, background, ink);
    stroke.coverage += f;
    if (f > 0.04) ++stroke.touched;
    if (f > 0.96) ++stroke.solid;
    stroke.peak = std::max(stroke.peak, f);
  }
  return stroke;
}

}  // namespace boomerang::testing
