// The Host of the browser page. The program runs inside the page's script;
// the host hands every picture to the page, takes keys from the page's
// keyboard buffer and, where the program waits (a key, the next animation
// frame of a plot), yields to the browser until the page resumes it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/Host.h"

namespace boomerang {

class WebHost : public Host {
 public:
  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;

 private:
  // RGBA pictures of the display in both phases of the blink; the second is
  // empty when nothing on the display blinks.
  std::vector<std::uint8_t> on_;
  std::vector<std::uint8_t> off_;
};

// Whether anything on the display changes with the blink phase: the cursor
// mark or a character with the blink attribute, both on the text screen only.
bool hasBlinking(const Display& display);

}  // namespace boomerang
