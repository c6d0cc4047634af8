// The terminal's study view: its state, its keys, and its frame.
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

KeyString scan(int code) { return KeyString{'\0', static_cast<char>(code)}; }

}  // namespace

TerminalStudyView::TerminalStudyView(StudyThrows throws, double viewAngle, int columns, int rows)
    : throws_(std::move(throws)), viewAngle_(viewAngle), columns_(std::max(1, columns)), rows_(std::max(2, rows)) {
  reset();
  // The replay stands where the flight shown last stands: at its end, or
  // where a plot that was growing stopped.
  if (!throws_.empty()) time_ = duration();
}

int TerminalStudyView::sceneWidth() const {
  return std::max(1, static_cast<int>(std::lround(columns_ * 2 * kStudyPixelsPerDot)));
}

int TerminalStudyView::sceneHeight() const {
  return std::max(1, static_cast<int>(std::lround((rows_ - 1) * 4 * kStudyPixelsPerDot)));
}

void TerminalStudyView::resize(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(2, rows);
}

void TerminalStudyView::reset() {
  camera_ = openingCamera(viewAngle_, framedPoints(throws_), sceneWidth(), sceneHeight());
}

void TerminalStudyView::preset(CameraPreset which) {
  applyPreset(camera_, which, viewAngle_);
  frame(camera_, framedPoints(throws_), sceneWidth(), sceneHeight());
  if (which == CameraPreset::Program) applyPreset(camera_, which, viewAngle_);  // its distance for the new span
}

double TerminalStudyView::duration() const {
  return throws_.empty() ? 0 : drawnDuration(throws_.entries().back().flight);
}

void TerminalStudyView::stepTime(double seconds) {
  if (!time_) return;
  playing_ = false;
  // On the grid of the states, so that a step lands on one.
  const double steps = std::round(*time_ / kStepSeconds) + (seconds > 0 ? 1 : -1);
  time_ = std::clamp(steps * kStepSeconds, 0.0, duration());
}

void TerminalStudyView::togglePlay() {
  if (!time_) return;
  playing_ = !playing_;
  if (playing_ && *time_ >= duration()) time_ = 0;
  lastAdvance_ = Clock::now();
}

bool TerminalStudyView::advance(Clock::time_point now) {
  if (!playing_ || !time_) return false;
  const double elapsed = std::chrono::duration<double>(now - lastAdvance_).count();
  lastAdvance_ = now;
  if (elapsed <= 0) return false;
  time_ = std::min(*time_ + elapsed, duration());
  if (*time_ >= duration()) playing_ = false;
  return true;
}

void TerminalStudyView::toggleHidden(std::size_t legendLine) {
  // The legend lists the current throw first, then the earlier ones, the latest first.
  const std::size_t count = throws_.entries().size();
  if (legendLine >= count) return;
  const std::size_t index = count - 1 - legendLine;
  throws_.setHidden(index, !throws_.entries()[index].hidden);
}

TerminalStudyView::Effect TerminalStudyView::handleKey(const KeyString& key) {
  using namespace scancode;
  if (key == hostkey::kStudy || key == KeyString(1, '\x1B')) return Effect::Close;
  if (key == scan(kLeft)) {
    orbit(camera_, kOrbitKeyDegrees, 0);
  } else if (key == scan(kRight)) {
    orbit(camera_, -kOrbitKeyDegrees, 0);
  } else if (key == scan(kUp)) {
    orbit(camera_, 0, -kOrbitKeyDegrees);
  } else if (key == scan(kDown)) {
    orbit(camera_, 0, kOrbitKeyDegrees);
  } else if (key == hostkey::kShiftLeft) {
    pan(camera_, -kPanKeyShare, 0);
  } else if (key == hostkey::kShiftRight) {
    pan(camera_, kPanKeyShare, 0);
  } else if (key == hostkey::kShiftUp) {
    pan(camera_, 0, kPanKeyShare);
  } else if (key == hostkey::kShiftDown) {
    pan(camera_, 0, -kPanKeyShare);
  } else if (key == scan(kHome)) {
    reset();
  } else if (key == scan(kCtrlLeft) || key == ",") {
    stepTime(-kStepSeconds);
  } else if (key == scan(kCtrlRight) || key == ".") {
    stepTime(kStepSeconds);
  } else if (key == "+" || key == "=") {
    zoom(camera_, kZoomKeyFactor);
  } else if (key == "-" || key == "_") {
    zoom(camera_, 1 / kZoomKeyFactor);
  } else if (key == " ") {
    togglePlay();
  } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
    constexpr CameraPreset kPresets[4] = {CameraPreset::Top, CameraPreset::Front, CameraPreset::Side,
                                          CameraPreset::Program};
    preset(kPresets[key[0] - '1']);
  } else if (key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) >= kF1 &&
             static_cast<unsigned char>(key[1]) < kF1 + 8) {
    toggleHidden(static_cast<std::size_t>(static_cast<unsigned char>(key[1]) - kF1));
  } else {
    return Effect::None;
  }
  return Effect::Changed;
}

DrawList TerminalStudyView::scene() const {
  SceneRequest request;
  request.width = sceneWidth();
  request.height = sceneHeight();
  request.camera = camera_;
  request.time = time_;
  return buildStudyScene(throws_, request);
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
      if (static_cast<int>(codePoints(line).size()) <= columns_) return line;
    }
    return *(lines.end() - 1);
  };
  if (throws_.empty()) return fitting({"3D view: no throw flown yet   Esc: back", "No throw flown yet"});
  if (!time_) return fitting({"3D view: " + throwValuesText(throws_.entries().back().flight.parameters)});
  const ReplayPoint point = replayAt(throws_.entries().back().flight, *time_);
  const std::string figures = "Time " + secondsText(point.time) + ", height " + metresText(point.position.z) +
                              ", speed " + metresText(point.speed) + "/s, " + metresText(point.fromThrower) +
                              " from the thrower";
  const std::string playing = playing_ ? ", playing" : "";
  const std::string where = point.interpolated ? "interpolated between steps " + std::to_string(point.step) + " and " +
                                                     std::to_string(point.step + 1)
                                               : "at step " + std::to_string(point.step);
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
  friend bool operator==(const Ink&, const Ink&) = default;
};

// The ANSI colours, in their usual shades: red, green, yellow, blue, magenta, cyan.
constexpr std::array<std::array<double, 3>, 6> kAnsi = {
    {{0.80, 0.0, 0.0}, {0.0, 0.80, 0.0}, {0.80, 0.80, 0.0}, {0.0, 0.0, 0.93}, {0.80, 0.0, 0.80}, {0.0, 0.80, 0.80}}};

Ink inkOf(const Colour& c, const TerminalCapabilities& caps, ColourMode mode) {
  const double top = std::max({c.r, c.g, c.b}), bottom = std::min({c.r, c.g, c.b});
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
    return {Ink::Kind::Index, 0, 0, 0, 16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b)};
  }
  // The nearest hue of the six, by the colour's direction away from grey.
  std::size_t best = 0;
  double bestDistance = 1e9;
  for (std::size_t i = 0; i < kAnsi.size(); ++i) {
    const double d = std::pow((c.r - bottom) / (top - bottom) - kAnsi[i][0] / 0.8, 2) +
                     std::pow((c.g - bottom) / (top - bottom) - kAnsi[i][1] / 0.8, 2) +
                     std::pow((c.b - bottom) / (top - bottom) - kAnsi[i][2] / 0.93, 2);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  const int index = static_cast<int>(best) + 1;
  return {Ink::Kind::Index, 0, 0, 0, mode == ColourMode::Sixteen && top > 0.75 ? index + 8 : index};
}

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

std::string studyFrameBytes(const BrailleRaster& picture, const std::string& readout, int columns, int rows,
                            const TerminalCapabilities& caps, ColourMode mode) {
  std::string out = caps.hideCursor;
  std::vector<Ink> inks;
  for (const Colour& c : picture.colours()) inks.push_back(inkOf(c, caps, mode));
  const std::vector<BrailleCell> cells = picture.cells();
  std::optional<Ink> pen;
  const auto use = [&](const Ink& ink) {
    if (pen && *pen == ink) return;
    setInk(out, ink, caps);
    pen = ink;
  };
  for (int row = 0; row < rows; ++row) {
    out += formatCapability(caps.cursorAddress, row, 0);
    if (row < picture.rows()) {
      for (int column = 0; column < columns; ++column) {
        const BrailleCell cell = column < picture.columns() ? cells[static_cast<std::size_t>(row * picture.columns() + column)]
                                                            : BrailleCell{};
        if (cell.glyph != U' ') use(cell.colour >= 0 ? inks[static_cast<std::size_t>(cell.colour)] : Ink{});
        appendUtf8(out, cell.glyph);
      }
    } else {
      // The readout line, and blanks under it on a terminal taller than the picture.
      use(Ink{});
      std::string line = row == picture.rows() ? readout : std::string();
      BrailleRaster text(columns, 1);
      text.text(0, 0, line, -1);
      for (const BrailleCell& cell : text.cells()) appendUtf8(out, cell.glyph);
    }
  }
  out += caps.resetAttributes;
  return out;
}

}  // namespace boomerang
