// Screenshots of the window: the screen as the user sees it, the 4:3 picture
// of 1600 x 1200 pixels whatever the screen kind (every screen row six pixel
// rows, every column five or two and a half pixels, sharply scaled), saved as
// a PNG file under the next free numbered name, never over an existing file.
#pragma once

#include <string>

#include "host/common/RgbImage.h"

namespace boomerang {

// The file name of screenshot `number`: "boomerang-001.png".
std::string screenshotName(int number);

// Saves the screen's picture in `dir` as the first free numbered name from
// `number` on, created exclusively, and moves `number` past it. Returns the
// path, or an empty string with `error` set.
std::string saveScreenshot(const RgbImage& screen, const std::string& dir, int& number, std::string& error);

}  // namespace boomerang
