// The keyboard: polls and waits go to the host, which shows the display first
// so that every drawing before a poll is seen.
#include "console/Console.h"

namespace boomerang {

void Keyboard::present() {
  if (d_.revision == presented_) return;
  host_.present(d_);
  presented_ = d_.revision;
}

KeyString Keyboard::poll() {
  present();
  return host_.pollKey();
}

KeyString Keyboard::waitKey() {
  present();
  return host_.waitKey();
}

}  // namespace boomerang
