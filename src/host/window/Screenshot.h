// Screenshots of the window: the screen as the user sees it, a 4:3 picture of
// 640 x 480 pixels whatever the screen kind, saved as a PNG file under the
// next free numbered name, never over an existing file.
#pragma once

#include <string>

#include "host/common/RgbImage.h"

namespace boomerang {

inline constexpr int kScreenshotWidth = 640;
inline constexpr int kScreenshotHeight = 480;

// The screen's picture scaled nearest-neighbour to 640 x 480.
RgbImage screenshotImage(const RgbImage& screen);

// The file name of screenshot `number`: "boomerang-001.png".
std::string screenshotName(int number);

// Saves the screen's picture in `dir` as the first free numbered name from
// `number` on, created exclusively, and moves `number` past it. Returns the
// path, or an empty string with `error` set.
std::string saveScreenshot(const RgbImage& screen, const std::string& dir, int& number, std::string& error);

}  // namespace boomerang
