// Where the window shows the readout of a flight, outside the emulated
// screen: in the side bars of a window wider than 4:3, the launch values in
// the left bar and the flight in the right one, in the screens' 8 x 8 font at
// a whole multiple of its size; or, when the bars have no room for it, over
// the bottom of the picture on a translucent band, when the user asks for it
// with the host key. The picture itself is never drawn over otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/common/PictureScale.h"
#include "host/common/ReadoutText.h"
#include "host/common/RgbImage.h"

namespace boomerang {

// The host key that shows and hides the overlay: Ctrl+F6.
inline constexpr const char* kReadoutKeyName = "Ctrl+F6";

// A side bar needs room for this many characters to hold the readout.
inline constexpr int kReadoutBarColumns = 16;

struct ReadoutBox {
  PictureRect rect;
  Rgb colour;
  std::uint8_t alpha = 255;
};

struct ReadoutRun {
  int x = 0, y = 0;  // output pixels of the first character's top left
  int scale = 1;     // each font pixel a scale x scale block
  std::string text;  // code page 437
  Rgb ink;
};

struct ReadoutDrawing {
  enum class Place { None, Bars, Overlay };
  Place place = Place::None;
  std::vector<ReadoutBox> boxes;  // drawn first
  std::vector<ReadoutRun> runs;
};

// The drawing for a picture at `picture` in an output `outputWidth` wide.
ReadoutDrawing layoutReadout(const ReadoutText& text, const PictureRect& picture, int outputWidth, bool overlayWanted);

// Whether the side bars of this output have room for the readout.
bool readoutBarsFit(const PictureRect& picture, int outputWidth);

// UTF-8 as code page 437, "?" for what it cannot show.
std::string cp437Text(std::string_view utf8);

}  // namespace boomerang
