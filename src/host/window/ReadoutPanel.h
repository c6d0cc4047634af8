// What the window shows around the emulated screen, never in it unless asked:
// the readout of a flight in the side bars of a window wider than 4:3 (the
// launch values in the left bar; the flight, its verdict, and at the menu the
// heading that names the last throw, in the right one), or, when the bars
// have no room, over the picture on a translucent band above the screen's
// bottom text row, when the user asks for it with the host key. Where the
// readout is hidden, a one-line hint names that key; a screenshot's note
// takes the hint's place for a few seconds. Both go outside the picture where
// there is room, else in a corner of it that holds only the screen's
// background, so that they never cover the screen's text.
//
// Every text is measured in pixels in the window's font (ReadoutFont.h) and
// sized from the picture: its rows at least half a text row of the screen
// (picture height / 25) and never under 12 pixels. A line too long for its
// place is wrapped as wrapText does it, never a figure from its unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/PictureScale.h"
#include "host/common/ReadoutText.h"
#include "host/common/RgbImage.h"
#include "host/window/ReadoutFont.h"

namespace boomerang {

// The host keys that show and hide the overlay and the 3D view, and the
// hint that names them.
inline constexpr const char* kReadoutKeyName = "Ctrl+F6";
inline constexpr const char* kStudyKeyName = "Ctrl+F7";
inline constexpr const char* kReadoutHint = "Ctrl+F6: readout, Ctrl+F7: 3D view";

// The smallest readout row, in pixels.
inline constexpr int kMinimumReadoutRow = 12;

// The colours: the values and figures, the heading over the last throw's
// figures, the rule under it, the verdict, the hint and notes.
inline constexpr Rgb kReadoutInk = kPcColours[7];
inline constexpr Rgb kReadoutHeadingInk = kPcColours[3];
inline constexpr Rgb kReadoutRuleInk = kPcColours[8];
inline constexpr Rgb kReadoutVerdictInk = kPcColours[14];
inline constexpr Rgb kReadoutNoteInk = kPcColours[7];

struct ReadoutBox {
  PictureRect rect;
  Rgb colour;
  std::uint8_t alpha = 255;
  friend bool operator==(const ReadoutBox&, const ReadoutBox&) = default;
};

struct ReadoutRun {
  int x = 0, y = 0;  // output pixels of the line's top left
  std::string text;  // UTF-8
  Rgb ink;
  int row = 0;       // drawn at ReadoutFont::setRowHeight(row)
  friend bool operator==(const ReadoutRun&, const ReadoutRun&) = default;
};

// What goes around the picture besides the readout.
struct ReadoutScene {
  ReadoutText text;
  bool overlayWanted = false;       // the host key asked for the overlay
  std::optional<std::string> note;  // a screenshot's note, while it shows
  friend bool operator==(const ReadoutScene&, const ReadoutScene&) = default;
};

struct ReadoutDrawing {
  enum class Place { None, Bars, Overlay };
  Place place = Place::None;
  enum class Note { None, Outside, Corner };
  Note note = Note::None;  // where the hint or the screenshot's note went
  int rowHeight = 0;       // of the readout's rows
  std::vector<ReadoutBox> boxes;  // drawn first
  std::vector<ReadoutRun> runs;
  friend bool operator==(const ReadoutDrawing&, const ReadoutDrawing&) = default;
};

// The readout's smallest row for a picture of this height.
int readoutMinimumRow(int pictureHeight);

// How wide each side bar must be to hold the readout beside a picture of
// this height.
int readoutBarWidth(int pictureHeight, ReadoutFont& font);

// The drawing for a picture at `picture` in an output of outputWidth x
// outputHeight, the screen's own picture being `screen` (its background
// tells where a corner note may go).
ReadoutDrawing layoutReadout(const ReadoutScene& scene, const PictureRect& picture, int outputWidth, int outputHeight,
                             const RgbImage& screen, ReadoutFont& font);

// The 3D view's readout over the view, which fills the output: translucent
// boxes at its right edge, `lines` (the first one a heading) and a
// screenshot's note in the top corner, the keys of `hint` in the bottom one.
ReadoutDrawing layoutStudyReadout(const std::vector<std::string>& lines, const std::vector<std::string>& hint,
                                  const std::optional<std::string>& note, int outputWidth, int outputHeight,
                                  ReadoutFont& font);

// The line in pieces that are each at most `pixels` wide where they can be,
// broken as wrapText breaks it.
std::vector<std::string> wrapToPixels(const std::string& line, int pixels, const ReadoutFont& font);

}  // namespace boomerang
