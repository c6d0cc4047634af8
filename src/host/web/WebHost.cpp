// The web host: the display as RGBA pictures for the page's canvas, keys and
// waits through the page's script (see library.js for the other side).
#include "host/web/WebHost.h"

#include <algorithm>

#include "app/Readout.h"
#include "flight/LaunchValues.h"
#include "host/common/ReadoutText.h"
#include "host/common/RgbImage.h"
#include "host/common/ShortestDecimal.h"
#include "host/web/LinkValues.h"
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
  toRgba(image, 0, image.height, out);
}

void toRgba(const RgbImage& image, int top, int bottom, std::vector<std::uint8_t>& out) {
  const auto from = static_cast<std::size_t>(top) * static_cast<std::size_t>(image.width);
  const auto to = static_cast<std::size_t>(bottom) * static_cast<std::size_t>(image.width);
  std::uint8_t* rgba = out.data() + from * 4;
  for (std::size_t i = from; i < to; ++i) {
    const Rgb p = image.pixels[i];
    *rgba++ = p.r;
    *rgba++ = p.g;
    *rgba++ = p.b;
    *rgba++ = 255;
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
  int top = 0, bottom = 0;
  display.takeChangedRows(top, bottom);
  // Only the rows that changed are drawn and converted again, go into the
  // GIF and are painted by the page; a picture of another size, or where
  // either blinks, is new whole.
  const int width = onImage_.width;
  renderDisplayRows(display, true, onImage_, top, bottom);
  const std::size_t bytes = onImage_.pixels.size() * 4;
  if (onImage_.width != width || on_.size() != bytes || !off_.empty()) {
    top = 0;
    bottom = onImage_.height;
    on_.resize(bytes);
  }
  toRgba(onImage_, top, bottom, on_);
  if (hasBlinking(display)) {
    offImage_ = renderDisplay(display, false);
    toRgba(offImage_, off_);
    top = 0;
    bottom = onImage_.height;
  } else {
    off_.clear();
  }
  const bool graphics = display.screenKind == ScreenKind::Graphics;
  // Every picture goes into the run's GIF, first as the rows that changed.
  if (recording_) {
    const auto width = static_cast<std::ptrdiff_t>(onImage_.width);
    GifRows rows{graphics, onImage_.width, onImage_.height, top, bottom,
                 std::vector<Rgb>(onImage_.pixels.begin() + top * width, onImage_.pixels.begin() + bottom * width)};
    // Each entry counts as well as its pixels, so that presents with no
    // changed rows cannot grow the queue without bound.
    gifQueuedBytes_ += sizeof(GifRows) + rows.pixels.size() * sizeof(Rgb);
    gifQueue_.push_back(std::move(rows));
    // Kept rows are coded at the latest when they would take much memory.
    constexpr std::size_t kMostQueuedBytes = std::size_t{8} << 20;
    if (gifQueuedBytes_ > kMostQueuedBytes) catchUpGif();
  }
  web_present(on_.data(), off_.empty() ? nullptr : off_.data(), onImage_.width, onImage_.height, top, bottom,
              graphics ? 1 : 0);
}

void WebHost::catchUpGif() {
  // Up to a size that the page can hold.
  constexpr std::size_t kLargestGif = std::size_t{32} << 20;
  for (GifRows& rows : gifQueue_) {
    if (!recording_) break;
    if (gifPicture_.width != rows.width || gifPicture_.height != rows.height) {
      gifPicture_.width = rows.width;
      gifPicture_.height = rows.height;
      gifPicture_.pixels.assign(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(rows.height), Rgb{});
    }
    std::copy(rows.pixels.begin(), rows.pixels.end(),
              gifPicture_.pixels.begin() + static_cast<std::ptrdiff_t>(rows.top) * rows.width);
    recorder_.add(gifPicture_, rows.graphics, rows.top, rows.bottom);
    recording_ = recorder_.size() < kLargestGif;
  }
  gifQueue_.clear();
  gifQueuedBytes_ = 0;
}

std::vector<std::uint8_t> WebHost::gif() {
  catchUpGif();
  return recording_ ? recorder_.finished() : std::vector<std::uint8_t>{};
}

void WebHost::beep() { web_beep(); }

void WebHost::flightReport(const FlightReport& report) {
  // A step's readout is kept as it is and made into text only when the page
  // shows it, which during a paced plot is a few times a second; the
  // launch and the end at once.
  flying_ = report;
  readoutFlying_ = true;
  if (report.finished()) lastThrow_ = report;
  web_readout(report.finished() || report.step == 0 ? 1 : 0);
}

const std::string& WebHost::readoutJson() {
  if (readoutFlying_) {
    readoutFlying_ = false;
    readoutJson_ = readoutTextJson(readoutText(flying_));
  }
  return readoutJson_;
}

void WebHost::inputContext(InputContext context) { web_input_context(static_cast<int>(context)); }

void WebHost::menuValues(std::span<const Single, 5> values) {
  menu_.emplace();
  std::copy(values.begin(), values.end(), menu_->begin());
  web_menu_link(linkFromValues(values).c_str());
  readoutFlying_ = false;
  readoutJson_ = readoutTextJson(menuReadoutText(values, lastThrow_ ? &*lastThrow_ : nullptr));
  web_readout(1);
}

std::optional<std::string> WebHost::keysForLink(std::string_view link, std::string& error) const {
  const auto values = valuesFromLink(link, FlightParameters{}, error);
  if (!values) return std::nullopt;
  std::string keys;
  if (!menu_) return keys;
  for (std::size_t i = 0; i < kLaunchValues.size(); ++i) {
    const Single wanted = (*values).*kLaunchValues[i].member;
    if (wanted == (*menu_)[i]) continue;
    keys += static_cast<char>('1' + i);
    keys += shortestMenuDecimal(wanted);
    keys += '\r';
  }
  return keys;
}

void WebHost::programEnded(const Display& display, const ProgramOutcome& outcome) {
  // The final screen must go up first, since the next call waits for a key.
  present(display);
  web_program_ended(static_cast<int>(outcome.kind), outcome.report.c_str());
}

}  // namespace boomerang
