// The picture's place in the window.
#include "host/window/PictureLayout.h"

#include <algorithm>

namespace boomerang {

namespace {

// Each axis gets its own whole pre-scale against the 4:3 rectangle; smooth keeps its default of
// true, for the last step up to that rectangle.
PictureLayout sharpLayout(int drawableWidth, int drawableHeight, int sourceWidth, int sourceHeight) {
  PictureLayout layout;
  layout.rect = fourByThreeRect(drawableWidth, drawableHeight);
  layout.repeatX = preScaleFactor(sourceWidth, layout.rect.width);
  layout.repeatY = preScaleFactor(sourceHeight, layout.rect.height);
  return layout;
}

}  // namespace

PictureLayout pictureLayout(int drawableWidth, int drawableHeight, int sourceWidth, int sourceHeight,
                            bool integerScaling) {
  // An empty drawable or source yields the default layout, which also keeps the divisions below
  // from dividing by zero.
  if (drawableWidth <= 0 || drawableHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return {};
  if (integerScaling) {
    // The tallest whole row height whose nearest 4:3 column width fits.
    for (int repeatY = drawableHeight / sourceHeight; repeatY >= 1; --repeatY) {
      const long long width43 = 4LL * sourceHeight * repeatY;  // three times the 4:3 width
      // Rounds the ideal column repeat to the nearest whole number. For 320 x 200 in 1920 x 1080,
      // repeatY is 5, width43 is 4000 and 8960 / 1920 gives 4, so the picture is 1280 x 1000 at
      // (320, 40). A 640-column source at repeatY 1 would round to 0, hence the minimum of 1.
      const int repeatX = std::max(1, static_cast<int>((2 * width43 + 3LL * sourceWidth) / (6LL * sourceWidth)));
      const int width = repeatX * sourceWidth;
      const int height = repeatY * sourceHeight;
      // Too wide at this height, so the next lower row repeat is tried; when none is left, the
      // sharp layout takes over.
      if (width > drawableWidth) continue;
      PictureLayout layout;
      layout.rect = {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
      layout.repeatX = repeatX;
      layout.repeatY = repeatY;
      layout.smooth = false;
      return layout;
    }
  }
  return sharpLayout(drawableWidth, drawableHeight, sourceWidth, sourceHeight);
}

int defaultWindowHeight(int desktopHeight) {
  const int wanted = std::max(desktopHeight * 3 / 4, kMinimumWindowHeight);
  // Rounds to the nearest multiple of 200: a desktop of 1080 wants 810 and gets 800, one of 768
  // wants 576 and gets 600. The next line refuses a result above nine tenths of the desktop.
  const int rounded = (wanted + kScreenRows / 2) / kScreenRows * kScreenRows;
  if (rounded >= kScreenRows && rounded <= desktopHeight * 9 / 10) return rounded;
  const int below = wanted - wanted % kScreenRows;
  return below >= kScreenRows ? below : wanted;
}

WindowSize firstWindowSize(int usableWidth, int usableHeight, const std::function<int(int pictureHeight)>& barWidth) {
  const int height = defaultWindowHeight(usableHeight > 0 ? usableHeight : 768);
  const auto pictureWidth = [](int h) { return (h * 4 + 1) / 3; };
  // A little short of the whole width, for the window's frame.
  const int widest = usableWidth > 0 ? usableWidth * 19 / 20 : 0;
  // Goes down a pixel at a time, asking barWidth anew because the bars depend on the height. On
  // 1920 x 1080 it starts at 800 with widest 1824; bars of 200 need 1067 + 400 = 1467, which beats
  // the 1423 of 16:9.
  for (int h = height; h >= std::max(kMinimumWindowHeight, height * 3 / 4); --h) {
    const int needed = pictureWidth(h) + 2 * barWidth(h);
    if (needed > widest) continue;
    return {std::min(widest, std::max(needed, (h * 16 + 8) / 9)), h};
  }
  // Also reached when the usable width is unknown, since widest is then 0.
  return {pictureWidth(height), height};
}

}  // namespace boomerang
