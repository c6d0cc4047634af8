// The terminal's study view: its keys onto the study view's moves, and its frame.
#include "host/terminal/TerminalStudyView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "app/Readout.h"
#include "console/KeyCodes.h"
#include "host/common/Cp437.h"
#include "host/common/ReadoutText.h"
#include "host/terminal/KeyDecoder.h"

namespace boomerang {

namespace {

// Turns keys into moves of the study state, and that state into braille cells, a readout text and
// at last terminal bytes. The host passes keys to handleKey, repaints after Changed and drops the
// view after Close. For a frame it calls resize, then hands the results of picture and readoutLine
// to studyFrameBytes. The last row is kept for the readout, so the scene's size and the raster's
// both follow from columns_ and rows_ and have to change together.
KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }

}  // namespace

// The scene's size is worked out from the clamped columns_ and rows_, so both must be declared
// ahead of state_. Two rows at least leave one for the picture above the readout.
TerminalStudyView::TerminalStudyView(StudyThrows throws, double viewAngle, int columns, int rows)
    : columns_(std::max(1, columns)),
      rows_(std::max(2, rows)),
      state_(std::move(throws), viewAngle, sceneWidth(columns_), sceneHeight(rows_)) {}

// A braille cell is two dots wide: 80 columns make 160 dots, times kStudyPixelsPerDot in scene
// pixels.
int TerminalStudyView::sceneWidth(int columns) {
  return std::max(1, static_cast<int>(std::lround(columns * 2 * kStudyPixelsPerDot)));
}

// A cell is four dots high and one row goes to the readout: 24 rows make 23 * 4 = 92 dots, times
// the same scale.
int TerminalStudyView::sceneHeight(int rows) {
  return std::max(1, static_cast<int>(std::lround((rows - 1) * 4 * kStudyPixelsPerDot)));
}

void TerminalStudyView::resize(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(2, rows);
  state_.resize(sceneWidth(columns_), sceneHeight(rows_));
}

TerminalStudyView::Effect TerminalStudyView::handleKey(const KeyString& key) {
  using namespace scancode;
  // The key that opens the view in the host also closes it, as does Esc.
  if (key == hostkey::kStudy || key == KeyString(1, '\x1B')) return Effect::Close;
  if (key == scan(kLeft)) {
    state_.orbitBy(kOrbitKeyDegrees, 0);
  } else if (key == scan(kRight)) {
    state_.orbitBy(-kOrbitKeyDegrees, 0);
  } else if (key == scan(kUp)) {
    state_.orbitBy(0, -kOrbitKeyDegrees);
  } else if (key == scan(kDown)) {
    state_.orbitBy(0, kOrbitKeyDegrees);
  } else if (key == hostkey::kShiftLeft) {
    state_.panBy(-kPanKeyShare, 0);
  } else if (key == hostkey::kShiftRight) {
    state_.panBy(kPanKeyShare, 0);
  } else if (key == hostkey::kShiftUp) {
    state_.panBy(0, kPanKeyShare);
  } else if (key == hostkey::kShiftDown) {
    state_.panBy(0, -kPanKeyShare);
  } else if (key == scan(kHome)) {
    state_.reset();
  } else if (key == scan(kCtrlLeft) || key == ",") {
    state_.step(-1);
  } else if (key == scan(kCtrlRight) || key == ".") {
    state_.step(1);
  } else if (key == "+" || key == "=") {
    state_.zoomBy(kZoomKeyFactor);
  } else if (key == "-" || key == "_") {
    state_.zoomBy(1 / kZoomKeyFactor);
  } else if (key == " ") {
    state_.togglePlay(Clock::now());
  } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
    state_.preset(key[0] - '1');
  } else if (key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) >= kF1 &&
             static_cast<unsigned char>(key[1]) < kF1 + 8) {
    // F1 to F8 become indices 0 to 7. The unsigned char keeps codes of 128 and above from turning
    // negative where char is signed.
    state_.toggleHidden(static_cast<std::size_t>(static_cast<unsigned char>(key[1]) - kF1));
  } else {
    return Effect::None;
  }
  return Effect::Changed;
}

BrailleRaster TerminalStudyView::picture() const {
  BrailleRaster raster(columns_, rows_ - 1, kStudyPixelsPerDot);
  // The replay's figures are in the readout line.
  raster.paint(scene(), {DrawKind::Now});
  return raster;
}

std::string TerminalStudyView::readoutLine() const {
  // The longest that fits of the ways of saying it.
  const auto fitting = [this](std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      // Counts code points, not bytes, as a character of several UTF-8 bytes takes one column
      // here.
      if (static_cast<int>(codePoints(line).size()) <= columns_) return line;
    }
    // With none fitting, the last text is returned though it is too wide; the list must therefore
    // never be empty.
    return *(lines.end() - 1);
  };
  const StudyThrows& throws = state_.throws();
  if (throws.empty()) return fitting({"3D view: no throw flown yet   Esc: back", "No throw flown yet"});
  const std::optional<ReplayPoint> replay = state_.replayPoint();
  // Without a replay point the newest throw's values are shown; the empty check above guarantees
  // that back() has an entry.
  if (!replay) return fitting({"3D view: " + throwValuesText(throws.entries().back().flight.parameters)});
  const ReplayPoint& point = *replay;
  const std::string figures = "Time " + secondsText(point.time) + ", height " + metresText(point.position.z) +
                              ", speed " + metresText(point.speed) + "/s, " + metresText(point.fromThrower) +
                              " from the thrower";
  const std::string playing = state_.playing() ? ", playing" : "";
  const std::string where = replayStepText(point);
  const std::string brief = point.interpolated ? "interpolated" : "at a step";
  const std::string compact = secondsText(point.time) + ", " + metresText(point.position.z) + " up, " +
                              metresText(point.speed) + "/s, " + metresText(point.fromThrower) + " away (" + brief + ")";
  return fitting({figures + " (" + where + ")" + playing + "   Esc: back", figures + " (" + where + ")" + playing,
                  figures + " (" + brief + ")" + playing, compact});
}

namespace {

// What a cell's ink is on this terminal.
struct Ink {
  enum class Kind { Plain, Rgb, Index } kind = Kind::Plain;
  int r = 0, g = 0, b = 0;  // for Rgb
  int index = 0;            // for Index
  // Equal inks let studyFrameBytes skip the colour codes. Every field counts, so inkOf leaves
  // those its kind does not use at 0.
  friend bool operator==(const Ink&, const Ink&) = default;
};

// The ANSI colours, in their usual shades: red, green, yellow, blue, magenta, cyan.
constexpr std::array<std::array<double, 3>, 6> kAnsi = {
    {{0.80, 0.0, 0.0}, {0.0, 0.80, 0.0}, {0.80, 0.80, 0.0}, {0.0, 0.0, 0.93}, {0.80, 0.0, 0.80}, {0.0, 0.80, 0.80}}};

Ink inkOf(const Colour& c, const TerminalCapabilities& caps, ColourMode mode) {
  const double top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
  // Colours that pass this test have a spread of at least 0.12, which keeps the hue search below
  // from dividing by zero.
  const bool grey = top - bottom < 0.12;
  const bool light = (c.r + c.g + c.b) / 3 > 0.6;
  Ink ink;
  if (mode == ColourMode::None) return ink;
  if (grey) {
    // Dark greys are the scene's ink: the terminal's own. Light ones (the
    // grid, the shadows) a middle grey that shows on any paper.
    if (!light) return ink;
    if (mode == ColourMode::TrueColour) return {Ink::Kind::Rgb, 128, 128, 128, 0};
    if (caps.colours >= 256) return {Ink::Kind::Index, 0, 0, 0, 244};
    if (mode == ColourMode::Sixteen) return {Ink::Kind::Index, 0, 0, 0, 8};
    return ink;
  }
  if (mode == ColourMode::TrueColour) {
    const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {Ink::Kind::Rgb, byte(c.r), byte(c.g), byte(c.b), 0};
  }
  if (caps.colours >= 256) {
    const auto level = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 5)); };
    // Each channel becomes a level from 0 to 5 in the 6 x 6 x 6 colour cube: (1.0, 0.5, 0.0) gives
    // levels 5, 3, 0 and index 16 + 180 + 18 = 214.
    return {Ink::Kind::Index, 0, 0, 0, 16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b)};
  }
  // The nearest hue of the six, by the colour's direction away from grey.
  std::size_t best = 0;
  double bestDistance = 1e9;
  for (std::size_t i = 0; i < kAnsi.size(); ++i) {
    // Both sides are scaled to run from 0 to 1, so lightness and paleness drop out: (0.9, 0.3,
    // 0.1) becomes (1, 0.25, 0), at 0.0625 from red and 0.5625 from yellow.
    const double d = std::pow((c.r - bottom) / (top - bottom) - kAnsi[i][0] / 0.8, 2) +
                     std::pow((c.g - bottom) / (top - bottom) - kAnsi[i][1] / 0.8, 2) +
                     std::pow((c.b - bottom) / (top - bottom) - kAnsi[i][2] / 0.93, 2);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // The table starts at red, which is ANSI colour 1; black and white are not candidates.
  const int index = static_cast<int>(best) + 1;
  // Sixteen-colour mode has a bright half, 8 above the plain one: the red above, with a top of
  // 0.9, becomes 9.
  return {Ink::Kind::Index, 0, 0, 0, mode == ColourMode::Sixteen && top > 0.75 ? index + 8 : index};
}

// Resetting first makes Plain the terminal's own ink and clears what the ink before had set. An
// Index ink also stays plain where the terminal has no setForeground.
void setInk(std::string& out, const Ink& ink, const TerminalCapabilities& caps) {
  out += caps.resetAttributes;
  switch (ink.kind) {
    case Ink::Kind::Plain: return;
    case Ink::Kind::Rgb: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "\x1B[38;2;%d;%d;%dm", ink.r, ink.g, ink.b);
      out += buffer;
      return;
    }
    case Ink::Kind::Index:
      if (!caps.setForeground.empty()) out += formatCapability(caps.setForeground, ink.index);
      return;
  }
}

}  // namespace

// Builds a whole frame as one string, so that the host can write it in one go. Inks are worked out
// once for each palette colour, and cells refer to them by index.
std::string studyFrameBytes(const BrailleRaster& picture, const std::string& readout, int columns, int rows,
                            const TerminalCapabilities& caps, ColourMode mode) {
  std::string out = caps.hideCursor;
  std::vector<Ink> inks;
  for (const Colour& c : picture.colours()) inks.push_back(inkOf(c, caps, mode));
  const std::vector<BrailleCell> cells = picture.cells();
  // Empty at first, because the ink the terminal holds is unknown: the first use in a frame always
  // sends its codes.
  std::optional<Ink> pen;
  const auto use = [&](const Ink& ink) {
    if (pen && *pen == ink) return;
    setInk(out, ink, caps);
    pen = ink;
  };
  for (int row = 0; row < rows; ++row) {
    // Addressing each row by itself avoids relying on how the terminal wraps after the last
    // column.
    out += formatCapability(caps.cursorAddress, row, 0);
    if (row < picture.rows()) {
      for (int column = 0; column < columns; ++column) {
        const BrailleCell cell = column < picture.columns() ? cells[static_cast<std::size_t>(row * picture.columns() + column)]
                                                            : BrailleCell{};
        // A blank shows no ink, so it leaves the pen alone, and a run of one colour broken by gaps
        // needs no new codes. A negative colour means the terminal's own ink.
        if (cell.glyph != U' ') use(cell.colour >= 0 ? inks[static_cast<std::size_t>(cell.colour)] : Ink{});
        appendUtf8(out, cell.glyph);
      }
    } else {
      // The readout line, and blanks under it on a terminal taller than the picture.
      use(Ink{});
      // On 24 rows the picture fills rows 0 to 22 and the readout goes on row 23. A terminal of a
      // single row shows only the picture.
      std::string line = row == picture.rows() ? readout : std::string();
      // Going through a raster as wide as the screen yields blanks after the text, which wipe the
      // rest of a longer readout from the frame before.
      BrailleRaster text(columns, 1);
      text.text(0, 0, line, -1);
      for (const BrailleCell& cell : text.cells()) appendUtf8(out, cell.glyph);
    }
  }
  out += caps.resetAttributes;
  return out;
}

}  // namespace boomerang
