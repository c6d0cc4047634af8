// The Host of the browser page. The program runs inside the page's script;
// the host hands every picture to the page, takes keys from the page's
// keyboard buffer and, where the program waits (a key, the next animation
// frame of a plot), yields to the browser until the page resumes it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/Host.h"
#include "host/common/RgbImage.h"

namespace boomerang {

class WebHost : public Host {
 public:
  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;
  // Hands the readout to the page (web_readout).
  void flightReport(const FlightReport& report) override;

 // The last picture shown, in a blink phase (the off phase is the on one
  // when nothing blinks).
  const RgbImage& shown(bool on) const { return on || off_.empty() ? onImage_ : offImage_; }

 private:
  RgbImage onImage_;
  RgbImage offImage_;
  // RGBA pictures of the display in both phases of the blink, for the page;
  // the second is empty when nothing on the display blinks.
  std::vector<std::uint8_t> on_;
  std::vector<std::uint8_t> off_;
};

// The RGBA bytes of a picture, as the page's canvas takes them.
void toRgba(const RgbImage& image, std::vector<std::uint8_t>& out);

}  // namespace boomerang
