// The study view as the window shows it, in place of the program's picture
// while the host key (kStudyKeyName) holds it open: the session's throws
// turned in the hands. Its state and moves are the study layer's
// (study/StudyController.h); this maps SDL's events onto them, and the
// scene is built at the window's full drawable size.
//
//   left drag, arrows            orbit
//   right drag, Shift+arrows     pan
//   wheel, + and -               zoom
//   1 top, 2 front, 3 side (orthographic), 4 the program's view angle (perspective)
//   Home, double click           the opening view
//   Space                        play or pause the replay at real time
//   , and . (or Ctrl+Left, Ctrl+Right)   a step of 0.1 s back or on
//   F1 .. F8                     hide or show a throw, in the legend's order
//   Esc                          close, as the host key does
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "study/StudyController.h"

namespace boomerang {

class StudyView {
 public:
  using Clock = StudyController::Clock;

  // Opens on a copy of the throws (the last one is the current throw), framed
  // for a view of width x height pixels from the program's view angle.
  StudyView(StudyThrows throws, double viewAngle, int width, int height);

  enum class Effect { None, Changed, Close };
  // What the event does to the view. `pixelsPerPoint` turns the mouse's
  // window coordinates into the drawable's pixels (HiDPI).
  Effect handle(const SDL_Event& event, double pixelsPerPoint = 1.0);
  // Moves the replay on to `now` while it plays; true when the time moved.
  bool advance(Clock::time_point now) { return state_.advance(now); }

  // The size the scene is built at; framing and reset use it.
  void resize(int width, int height) { state_.resize(width, height); }
  DrawList scene() const { return state_.scene(); }
  // The readout of the replay's moment, one line a row: the heading first.
  std::vector<std::string> readoutLines() const { return state_.readoutLines(); }
  // The keys, for the foot of the view.
  static std::vector<std::string> hintLines();

  const StudyCamera& camera() const { return state_.camera(); }
  const StudyThrows& throws() const { return state_.throws(); }
  bool playing() const { return state_.playing(); }
  // The replay's moment, none without a throw.
  std::optional<double> time() const { return state_.time(); }

  // The steps of the keys and the mouse.
  static constexpr double kOrbitKeyDegrees = StudyController::kOrbitKeyDegrees;
  static constexpr double kOrbitDegreesPerPixel = 0.4;
  static constexpr double kPanKeyShare = StudyController::kPanKeyShare;
  static constexpr double kZoomKeyFactor = StudyController::kZoomKeyFactor;
  static constexpr double kWheelFactor = 1.15;

 private:
  Effect keyDown(const SDL_KeyboardEvent& key);
  Effect text(const char* utf8);

  StudyController state_;
};

}  // namespace boomerang
