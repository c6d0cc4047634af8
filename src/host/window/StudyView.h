// The study view as the window shows it, in place of the program's picture
// while the host key (kStudyKeyName) holds it open: the session's throws
// turned in the hands. It keeps the camera, the replay's time and which
// throws are hidden, and answers SDL's events; the scene itself is built by
// the study layer (study/StudyScene.h) at the window's full drawable size.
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

#include "host/window/ReadoutPanel.h"
#include "study/StudyCamera.h"
#include "study/StudyFlights.h"
#include "study/StudyScene.h"

namespace boomerang {

class StudyView {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens on a copy of the throws (the last one is the current throw), framed
  // for a view of width x height pixels from the program's view angle.
  StudyView(StudyThrows throws, double viewAngle, int width, int height);

  enum class Effect { None, Changed, Close };
  // What the event does to the view. `pixelsPerPoint` turns the mouse's
  // window coordinates into the drawable's pixels (HiDPI).
  Effect handle(const SDL_Event& event, double pixelsPerPoint = 1.0);
  // Moves the replay on to `now` while it plays; true when the time moved.
  bool advance(Clock::time_point now);

  // The size the scene is built at; framing and reset use it.
  void resize(int width, int height);
  DrawList scene() const;
  // The readout of the replay's moment, one line a row: the heading first.
  std::vector<std::string> readoutLines() const;
  // The keys, for the foot of the view.
  static std::vector<std::string> hintLines();

  const StudyCamera& camera() const { return camera_; }
  const StudyThrows& throws() const { return throws_; }
  bool playing() const { return playing_; }
  // The replay's moment, none without a throw.
  std::optional<double> time() const { return time_; }

  // The steps of the keys.
  static constexpr double kOrbitKeyDegrees = 5;
  static constexpr double kOrbitDegreesPerPixel = 0.4;
  static constexpr double kPanKeyShare = 0.05;
  static constexpr double kZoomKeyFactor = 1.25;
  static constexpr double kWheelFactor = 1.15;

 private:
  void reset();
  void preset(CameraPreset preset);
  void stepTime(double seconds);
  void togglePlay();
  void toggleHidden(std::size_t legendLine);
  double duration() const;
  Effect keyDown(const SDL_KeyboardEvent& key);
  Effect text(const char* utf8);

  StudyThrows throws_;
  double viewAngle_;
  int width_, height_;
  StudyCamera camera_;
  std::optional<double> time_;
  bool playing_ = false;
  Clock::time_point lastAdvance_;
};

}  // namespace boomerang
