// The picture's place in the window.
#include "host/window/PictureLayout.h"

#include <algorithm>

namespace boomerang {

PictureRect pictureRect(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return {};
  // The tallest 4:3 picture that fits, then down to whole rows when that leaves any.
  int height = std::min(drawableHeight, drawableWidth * 3 / 4);
  if (height >= kScreenRows) height -= height % kScreenRows;
  const int width = std::min(drawableWidth, (height * 4 + 1) / 3);
  return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

int defaultWindowHeight(int desktopHeight) {
  const int wanted = std::max(desktopHeight * 3 / 4, 240);
  const int rounded = (wanted + kScreenRows / 2) / kScreenRows * kScreenRows;
  if (rounded >= kScreenRows && rounded <= desktopHeight * 9 / 10) return rounded;
  const int below = wanted - wanted % kScreenRows;
  return below >= kScreenRows ? below : wanted;
}

}  // namespace boomerang
