// The web host: the display as RGBA pictures for the page's canvas, keys and
// waits through the page's script (see library.js for the other side).
#include "host/web/WebHost.h"

#include "app/Readout.h"
#include "host/common/RgbImage.h"
#include "host/web/WebImports.h"

namespace boomerang {

namespace {

// Renders each display to RGBA bytes and passes them, with beeps, readouts and the ending, to the
// page's script. Keys come back through a two-byte buffer and a length, so a poll that finds
// nothing gives an empty string. The pictures and their bytes stay in the host between calls,
// which lets shown() return the last one later.
KeyString keyFrom(const char* buffer, int length) { return KeyString(buffer, static_cast<std::size_t>(length)); }

}  // namespace

void toRgba(const RgbImage& image, std::vector<std::uint8_t>& out) {
  out.resize(image.pixels.size() * 4);
  std::size_t i = 0;
  for (const Rgb& p : image.pixels) {
    out[i++] = p.r;
    out[i++] = p.g;
    out[i++] = p.b;
    out[i++] = 255;
  }
}

KeyString WebHost::pollKey() {
  char buffer[kWebKeyBytes];
  return keyFrom(buffer, web_poll_key(buffer));
}

KeyString WebHost::waitKey() {
  char buffer[kWebKeyBytes];
  return keyFrom(buffer, web_wait_key(buffer));
}

void WebHost::present(const Display& display) {
  onImage_ = renderDisplay(display, true);
  toRgba(onImage_, on_);
  if (hasBlinking(display)) {
    offImage_ = renderDisplay(display, false);
    toRgba(offImage_, off_);
  } else {
    // An empty off_ marks a display without blinking: the page gets null and shown() falls back to
    // onImage_, so an earlier off phase must not linger.
    off_.clear();
  }
  const bool graphics = display.screenKind == ScreenKind::Graphics;
  web_present(on_.data(), off_.empty() ? nullptr : off_.data(), onImage_.width, onImage_.height, graphics ? 1 : 0);
}

void WebHost::beep() { web_beep(); }

void WebHost::flightReport(const FlightReport& report) { web_readout(readoutJson(report).c_str()); }

void WebHost::programEnded(const Display& display, const ProgramOutcome& outcome) {
  // The final screen must go up first, since the next call waits for a key.
  present(display);
  web_program_ended(static_cast<int>(outcome.kind), outcome.report.c_str());
}

}  // namespace boomerang
