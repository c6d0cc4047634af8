// Where the 4:3 picture of the screen goes in the window, and how it gets
// there. Sharp (the default): the picture fills the largest 4:3 rectangle,
// after the screen has been repeated to the largest whole multiple of itself
// that fits inside it, so that only the last smooth step blends, and only at
// pixel edges. Integer: every screen pixel is a block of whole pixels, the
// blocks as near to the 4:3 shape as whole numbers allow, black bars around.
#pragma once

#include <functional>

#include "host/common/PictureScale.h"

namespace boomerang {

inline constexpr int kScreenRows = 200;
// The smallest drawable in which a 640-column screen is still shown with
// every column, halved at most by the smooth scale.
inline constexpr int kMinimumWindowWidth = 320;
inline constexpr int kMinimumWindowHeight = 240;

struct PictureLayout {
  PictureRect rect;     // in output pixels, centred
  int repeatX = 1;      // the whole pre-scale of the screen's picture
  int repeatY = 1;
  bool smooth = true;   // a smooth scale from the pre-scaled picture to rect
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The layout of a sourceWidth x sourceHeight screen picture in a drawable of
// the given size. Integer scaling that does not fit at least once falls back
// to the sharp picture, so that nothing is cut off.
PictureLayout pictureLayout(int drawableWidth, int drawableHeight, int sourceWidth, int sourceHeight,
                            bool integerScaling);

// The window's first height: about three quarters of the desktop's, moved to
// a whole multiple of the screen rows where one fits.
int defaultWindowHeight(int desktopHeight);

struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window's first size on a display whose usable area is usableWidth x
// usableHeight, given how wide each side bar must be to hold the readout
// beside a picture of a given height: the default height, as wide as 16:9
// or as the bars need, within the display; where that is too wide, a lower
// window (down to three quarters of the default height) that still has the
// bars; where none has, 4:3 at the default height.
WindowSize firstWindowSize(int usableWidth, int usableHeight, const std::function<int(int pictureHeight)>& barWidth);

}  // namespace boomerang
