// The study view's camera and how it moves: orbit, zoom, pan, the preset
// views, and framing the flights. Azimuth 0 and elevation 0 is the
// program's front view (x, along the throw, to the right and z up);
// elevation 90 is its top view (x to the right, y up); azimuth 90 looks
// along the throw from its far end (y to the right). Without a distance the
// projection is orthographic, with one it is perspective from that many
// metres before the target.
#pragma once

#include <optional>
#include <vector>

#include "flight/ThrowSummary.h"

namespace boomerang {

struct StudyCamera {
  double azimuth = 0;                // degrees, about the vertical
  double elevation = 30;             // degrees, -90 to 90
  std::optional<double> distance;    // metres from the target: perspective
  Position target;                   // what the view's centre shows
  double viewMetres = 40;            // metres across the view's shorter side, at the target
};

enum class CameraPreset { Top, Front, Side, Program };

// The preset's direction; the target and the span stay. Program is the
// program's own view angle, in perspective.
void applyPreset(StudyCamera& camera, CameraPreset preset, double viewAngle);

// Turns by degrees; the elevation is held to -90 .. 90.
void orbit(StudyCamera& camera, double azimuthDegrees, double elevationDegrees);

// A factor above 1 comes closer; the span is held to 0.01 .. 100000 m.
void zoom(StudyCamera& camera, double factor);

// Moves the target by fractions of the view's shorter side, to the view's
// right and up (what is shown moves the other way).
void pan(StudyCamera& camera, double right, double up);

// Target and span so that every point shows in a view of width x height
// pixels with a margin; the direction and the distance stay.
void frame(StudyCamera& camera, const std::vector<Position>& points, int width, int height);

// The camera the view opens with, and returns to on reset: the program's
// view angle in perspective, framing the points.
StudyCamera openingCamera(double viewAngle, const std::vector<Position>& points, int width, int height);

// The camera's axes in the world: right and up on the view, and back,
// towards the viewer.
struct CameraAxes {
  Position right, up, back;
};
CameraAxes cameraAxes(const StudyCamera& camera);

// From the world to the view's pixels, y down.
class Projection {
 public:
  Projection(const StudyCamera& camera, int width, int height);
  // Metres from the viewer along the view; larger is farther.
  double depth(const Position& p) const;
  // Whether the point is before the near plane (always, orthographic).
  bool visible(const Position& p) const;
  // The pixel of a visible point.
  void project(const Position& p, double& x, double& y) const;
  // Pixels per metre at the target.
  double scale() const { return scale_; }
  bool perspective() const { return perspective_; }
  double nearDepth() const { return near_; }

 private:
  CameraAxes axes_;
  Position target_;
  double scale_ = 1, centreX_ = 0, centreY_ = 0;
  bool perspective_ = false;
  double distance_ = 0, near_ = 0;
};

}  // namespace boomerang
