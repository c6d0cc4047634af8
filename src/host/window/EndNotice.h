// What the window shows once the program has ended by a break or a fault
// report and waits for a last key: a line of the host's own, drawn over the
// picture's bottom text row (which the program leaves blank), and the same
// in the window's title. The program's screen itself stays as it was.
#pragma once

#include "host/common/RgbImage.h"

namespace boomerang {

inline constexpr const char* kEndedTitle = "boomerang (ended: press a key or close the window)";

// The line for a picture of the given width in pixels.
const char* endNoticeText(int pictureWidth);

// Draws the line, dark on light grey, across the picture's last eight pixel rows.
void drawEndNotice(RgbImage& picture);

}  // namespace boomerang
