// The study view as the terminal shows it, in place of the program's screen
// while the host key (Ctrl+F7, or Shift+F7) holds it open: the session's
// throws in braille at the terminal's size, with one readout line under
// them. Its state and moves are the study layer's (study/StudyController.h);
// this maps the keys, as the terminal decodes them, onto them.
//
//   arrows                 orbit
//   Shift+arrows           pan
//   + and -                zoom
//   1 top, 2 front, 3 side (orthographic), 4 the program's view angle (perspective)
//   Home                   the opening view
//   Space                  play or pause the replay at real time
//   , and . (or Ctrl+Left, Ctrl+Right)   a step of 0.1 s back or on
//   F1 .. F8               hide or show a throw, in the legend's order
//   Esc                    close, as the host key does
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "console/Host.h"
#include "host/terminal/BrailleRaster.h"
#include "host/terminal/FrameWriter.h"
#include "host/terminal/Terminfo.h"
#include "study/StudyController.h"

namespace boomerang {

// The scene's pixels to a braille dot: the scene's smallest text (11 pixels)
// then takes about one cell's height, and its letters about a cell's width,
// so that its text runs sit in the cells they were laid out for.
inline constexpr double kStudyPixelsPerDot = 2.75;

class TerminalStudyView {
 public:
  using Clock = StudyController::Clock;

  // Opens on a copy of the throws (the last one is the current throw), framed
  // for a terminal of columns x rows cells from the program's view angle.
  TerminalStudyView(StudyThrows throws, double viewAngle, int columns, int rows);

  enum class Effect { None, Changed, Close };
  Effect handleKey(const KeyString& key);
  // Moves the replay on to `now` while it plays; true when the time moved.
  bool advance(Clock::time_point now) { return state_.advance(now); }
  void resize(int columns, int rows);

  // The scene, in the cells above the readout line. A braille dot is square
  // on a cell twice as tall as wide (2 x 4 dots a cell), so the scene is
  // built at twice the columns by four times the rows, and nothing is stretched.
  DrawList scene() const { return state_.scene(); }
  BrailleRaster picture() const;
  // The replay's moment in one line.
  std::string readoutLine() const;

  bool playing() const { return state_.playing(); }
  std::optional<double> time() const { return state_.time(); }
  const StudyCamera& camera() const { return state_.camera(); }

  static constexpr double kOrbitKeyDegrees = StudyController::kOrbitKeyDegrees;
  static constexpr double kPanKeyShare = StudyController::kPanKeyShare;
  static constexpr double kZoomKeyFactor = StudyController::kZoomKeyFactor;

 private:
  static int sceneWidth(int columns);
  static int sceneHeight(int rows);

  int columns_, rows_;
  StudyController state_;
};

// The bytes that paint the whole terminal with the picture and the readout
// line under it, in the colours the terminal has: 24-bit where it takes them,
// the 256-colour cube where terminfo has 256 colours, else the nearest of the
// ANSI colours; greys in the terminal's own ink, so that they show on a dark
// terminal and a light one; without colours, the dots alone.
std::string studyFrameBytes(const BrailleRaster& picture, const std::string& readout, int columns, int rows,
                            const TerminalCapabilities& caps, ColourMode mode);

}  // namespace boomerang
