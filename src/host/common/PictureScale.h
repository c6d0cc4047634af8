// The shape of the screen's picture as people look at it: every screen kind
// (640 x 200 text, 320 x 200 text and graphics) shown as one 4:3 picture, and
// the "sharp" scaling that keeps every source pixel the same size in it.
//
// Sharp scaling is an integer pre-scale by pixel repetition, then a smooth
// scale to the final size: a source pixel becomes a block of whole output
// pixels with at most one blended pixel at each edge, and when the picture is
// smaller than the source no row or column is dropped, they are blended.
#pragma once

#include "host/common/RgbImage.h"

namespace boomerang {

// Saved pictures of the display (screenshots, --png-size display): 200 rows
// times 6, and 320 columns times 5 or 640 columns times 2.5.
inline constexpr int kDisplayPictureWidth = 1600;
inline constexpr int kDisplayPictureHeight = 1200;

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The largest 4:3 rectangle inside an area of the given size, centred.
PictureRect fourByThreeRect(int areaWidth, int areaHeight);

// The whole multiple of `source` that does not exceed `target`, at least 1.
int preScaleFactor(int source, int target);

// The picture scaled to width x height, every output pixel the area-weighted
// mix of the source pixels it covers: the exact form of what the window's
// pre-scale and smooth scale approximate.
RgbImage sharpScale(const RgbImage& source, int width, int height);

// The saved picture of the display: the screen's picture sharp-scaled to
// kDisplayPictureWidth x kDisplayPictureHeight.
RgbImage displayPicture(const RgbImage& screen);

}  // namespace boomerang
