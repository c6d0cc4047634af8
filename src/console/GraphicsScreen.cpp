// The four-colour graphics screen: clamped lines, points and the rounding of
// plot coordinates to pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/Console.h"

namespace boomerang {

namespace {

// Rounds plot coordinates and draws into the shared display's pixels, where a front-end later
// finds them. The graphics screen has to be selected before drawLine or setPixel, which otherwise
// fault; the background and palette can be set on either screen. Whatever changes the display also
// raises its revision.
int clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int roundCoordinate(Single value) {
  const double magnitude = std::fabs(value.toDouble());
  if (magnitude < 0.5) return 0;
  // Rounding the magnitude and restoring the sign afterwards sends halves away from zero: -2.5
  // becomes 3, then -3.
  const double rounded = std::floor(magnitude + 0.5);
  const double result = value < Single(0) ? -rounded : rounded;
  // -32768.5 and beyond is the fault too, like everything above 32767.
  if (result > 32767.0 || result < -32768.0) throw Fault{FaultKind::Overflow, FaultSite::RoundCoordinate};
  return static_cast<int>(result);
}

void GraphicsScreen::selectGraphicsScreen() {
  if (d_.screenKind == ScreenKind::Graphics) return;
  d_.screenKind = ScreenKind::Graphics;
  d_.pixels.fill(0);
  d_.cells.fill(Cell{' ', 0x03});
  d_.width = 40;
  d_.cursorRow = 1;
  d_.cursorColumn = 1;
  d_.textAttribute = 0x03;  // text in colour 3 on colour 0
  d_.fillAttribute = 0x00;
  d_.changeAll();
  ++d_.revision;
}

void GraphicsScreen::setBackgroundAndPalette(int background, int palette) {
  if (background < 0 || background > 255 || palette < 0 || palette > 255) {
    throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SetBackgroundAndPalette};
  }
  d_.graphicsBackground = background & 15;
  d_.palette = palette;
  d_.changeAll();  // every pixel may show another colour
  ++d_.revision;
}

void GraphicsScreen::drawLine(int x1, int y1, int x2, int y2, int colour) {
  if (d_.screenKind != ScreenKind::Graphics) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::DrawLine};
  const auto c = static_cast<std::uint8_t>(colour & 3);
  // Each end point is clamped on its own: nothing is cut off.
  x1 = clamp(x1, 0, kGraphicsWidth - 1);
  x2 = clamp(x2, 0, kGraphicsWidth - 1);
  y1 = clamp(y1, 0, kGraphicsHeight - 1);
  y2 = clamp(y2, 0, kGraphicsHeight - 1);
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dy < dx;  // ties step along y
  const int n = xMajor ? dx : dy;
  const int m = xMajor ? dy : dx;
  int e = n / 2;
  int x = x1;
  int y = y1;
  for (int i = 0; i <= n; ++i) {
    d_.pixel(x, y) = c;
    e += m;
    if (e >= n) {
      e -= n;
      if (xMajor) y += sy; else x += sx;
    }
    if (xMajor) x += sx; else y += sy;
  }
  d_.changeRows(std::min(y1, y2), std::max(y1, y2) + 1);
  ++d_.revision;
}

void GraphicsScreen::setPixel(int x, int y, int colour) {
  if (d_.screenKind != ScreenKind::Graphics) throw Fault{FaultKind::IllegalFunctionCall, FaultSite::SetPixel};
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return;
  d_.pixel(x, y) = static_cast<std::uint8_t>(colour & 3);
  d_.changeRows(y, y + 1);
  ++d_.revision;
}

}  // namespace boomerang
