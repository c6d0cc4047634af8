// The study view's state and its moves, the same in every front-end: the
// session's throws as the view opened on them, the camera, the replay's time
// and whether it plays, and which throws are hidden. A front-end maps its own
// keys, mouse or touch onto these operations and paints the scene they give;
// the window, the terminal and the page all move the view the same way.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "study/StudyCamera.h"
#include "study/StudyFlights.h"
#include "study/StudyScene.h"

namespace boomerang {

// "interpolated between steps 2 and 3", or "at step 30".
std::string replayStepText(const ReplayPoint& point);

class StudyController {
 public:
  using Clock = std::chrono::steady_clock;

  // The steps of the keys, alike in every front-end.
  static constexpr double kOrbitKeyDegrees = 5;
  static constexpr double kPanKeyShare = 0.05;
  static constexpr double kZoomKeyFactor = 1.25;

  // Opens on the throws (the last one is the current throw), framed for a
  // scene of width x height pixels from `viewAngle` in perspective; the
  // replay stands where the flight shown last stands: at its end, or where a
  // plot that was growing stopped.
  StudyController(StudyThrows throws, double viewAngle, int width, int height);

  // The size the scene is built at; framing and reset use it.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The view angle that reset and the program's preset use.
  void setViewAngle(double viewAngle) { viewAngle_ = viewAngle; }

  // The camera's moves. Orbit turns by degrees; zoom comes closer by a
  // factor above 1; pan moves the target by fractions of the view's shorter
  // side, panByPixels by pixels of the scene dragged, so that what is under
  // the pointer stays under it. Values that are not finite are ignored.
  void orbitBy(double azimuthDegrees, double elevationDegrees);
  void zoomBy(double factor);
  void panBy(double right, double up);
  void panByPixels(double dx, double dy);
  // Top, front, side (orthographic) or the program's view angle in
  // perspective, each framing the throws shown afresh.
  void preset(CameraPreset which);
  // 0 .. 3 for the four presets in that order; other numbers do nothing.
  void preset(int index);
  // The opening view.
  void reset();

  // The replay. Play from the end starts again from the launch; a step of
  // `steps` states (negative: back) lands on the states' grid, held to the
  // flight, and pauses a replay that plays. Nothing without a throw.
  void togglePlay(Clock::time_point now);
  void step(int steps);
  // Moves the replay on to `now` at real time while it plays, stopping at
  // the end; true when the time moved (the scene wants a redraw).
  bool advance(Clock::time_point now);
  // The seconds from the current throw's launch to its drawn end.
  double duration() const;

  // The throw on this line of the legend (the current throw first, then the
  // earlier ones, the latest first) hidden or shown again.
  void toggleHidden(std::size_t legendLine);

  // The scene's request at the size given last, with the replay's mark.
  SceneRequest sceneRequest() const;
  DrawList scene() const;

  // Where the current throw is at the replay's moment, or at `time`; none
  // without a throw (or a time).
  std::optional<ReplayPoint> replayPoint() const;
  std::optional<ReplayPoint> replayAt(double time) const;
  // The readout of the replay's moment, one line a row, the heading first:
  // "3D view: 32 m/s, ...", "Time 0.3 s, playing", "Height ...", "Speed
  // .../s", "... from the thrower", and the step line.
  std::vector<std::string> readoutLines() const;

  const StudyCamera& camera() const { return camera_; }
  const StudyThrows& throws() const { return throws_; }
  StudyThrows& throws() { return throws_; }
  bool playing() const { return playing_; }
  // The replay's moment, none without a throw.
  std::optional<double> time() const { return time_; }

 private:
  StudyThrows throws_;
  double viewAngle_;
  int width_, height_;
  StudyCamera camera_;
  std::optional<double> time_;
  bool playing_ = false;
  Clock::time_point lastAdvance_;
};

}  // namespace boomerang
