// The Host of the browser page. The program runs inside the page's script;
// the host hands every picture to the page, takes keys from the page's
// keyboard buffer and, where the program waits (a key, the next animation
// frame of a plot), yields to the browser until the page resumes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramObserver.h"
#include "app/Readout.h"
#include "console/Host.h"
#include "host/common/GifRecorder.h"
#include "host/common/RgbImage.h"

namespace boomerang {

class WebHost : public Host, public ProgramObserver {
 public:
  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;
  // Tells the page that the readout changed (web_readout): the flight's
  // own while it is flown, and at the menu the menu's values over the last
  // throw's.
  void flightReport(const FlightReport& report) override;
  void inputContext(InputContext context) override;
  void menuValues(std::span<const Single, 5> values) override;

  // The keys that set the menu to the values of a new address (over the
  // defaults, as the address gives them when the page loads): for each value
  // that differs from the menu's, its choice, the shortest decimal that the
  // menu reads back as that value, and Enter. Nullopt with `error` naming the
  // bad part; empty before the menu has been drawn.
  std::optional<std::string> keysForLink(std::string_view link, std::string& error) const;

  // The readout now, as readoutTextJson gives it (made once for each change).
  const std::string& readoutJson();

  // The last picture shown, in a blink phase (the off phase is the on one
  // when nothing blinks).
  const RgbImage& shown(bool on) const { return on || off_.empty() ? onImage_ : offImage_; }
  // The GIF of this run's screens so far, the same as the headless
  // front-end's --gif after the same keys; empty once the run outgrew it.
  std::vector<std::uint8_t> gif();
  // Codes the pictures shown since the GIF was last brought up to date into
  // it. A plot's drawings are only kept as they come, so that a paced
  // plot's frames do not wait for the GIF's coding; the page brings it up
  // to date while the program waits, and whenever it asks for the GIF.
  void catchUpGif();

 private:
  RgbImage onImage_;
  RgbImage offImage_;
  // RGBA pictures of the display in both phases of the blink, for the page;
  // the second is empty when nothing on the display blinks. The first keeps
  // the rows that did not change since the last picture.
  std::vector<std::uint8_t> on_;
  std::vector<std::uint8_t> off_;
  GifRecorder recorder_;
  bool recording_ = true;
  // The pictures shown and not yet coded into the GIF: each one's rows that
  // changed, with the picture they go into as it was when last coded.
  struct GifRows {
    bool graphics = false;
    int width = 0;
    int height = 0;
    int top = 0;
    int bottom = 0;
    std::vector<Rgb> pixels;
  };
  std::vector<GifRows> gifQueue_;
  std::size_t gifQueuedBytes_ = 0;
  RgbImage gifPicture_;
  std::optional<FlightReport> lastThrow_;
  // The flight's latest report, when it is newer than the readout's text.
  FlightReport flying_;
  bool readoutFlying_ = false;
  std::string readoutJson_;
  std::optional<std::array<Single, 5>> menu_;
};

// The RGBA bytes of a picture, as the page's canvas takes them.
void toRgba(const RgbImage& image, std::vector<std::uint8_t>& out);
// The same for rows `top` up to `bottom` only, into `out` of the whole picture's size.
void toRgba(const RgbImage& image, int top, int bottom, std::vector<std::uint8_t>& out);

}  // namespace boomerang
