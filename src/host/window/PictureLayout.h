// Where the 4:3 picture of the screen goes in the window: every screen kind
// (640 x 200 text, 320 x 200 text and graphics) fills the same 4:3 picture,
// whose height is a whole multiple of the 200 screen rows wherever the window
// allows, so that every row is equally tall. The rest is black.
#pragma once

namespace boomerang {

inline constexpr int kScreenRows = 200;

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The picture inside a drawable of the given size, centred.
PictureRect pictureRect(int drawableWidth, int drawableHeight);

// The window's first height: about three quarters of the desktop's, moved to
// a whole multiple of the screen rows where one fits.
int defaultWindowHeight(int desktopHeight);

}  // namespace boomerang
