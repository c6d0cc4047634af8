// The study view's camera.
#include "study/StudyCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace boomerang {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double dot(const Position& a, const Position& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Position plus(const Position& a, const Position& b, double f) { return {a.x + b.x * f, a.y + b.y * f, a.z + b.z * f}; }

// The share of the view the framed points may fill.
constexpr double kFramedShare = 0.80;

}  // namespace

// At azimuth 0 and elevation 0 this gives right (1, 0, 0), back (0, -1, 0) and up (0, 0, 1). Right
// comes from the azimuth alone, so the horizon stays level and the axes remain well defined when
// looking straight down at elevation 90.
CameraAxes cameraAxes(const StudyCamera& camera) {
  const double a = radians(camera.azimuth);
  const double e = radians(camera.elevation);
  CameraAxes axes;
  axes.right = {std::cos(a), std::sin(a), 0};
  axes.back = {std::sin(a) * std::cos(e), -std::cos(a) * std::cos(e), std::sin(e)};
  // up = back x right
  const Position& b = axes.back;
  const Position& r = axes.right;
  axes.up = {b.y * r.z - b.z * r.y, b.z * r.x - b.x * r.z, b.x * r.y - b.y * r.x};
  return axes;
}

void applyPreset(StudyCamera& camera, CameraPreset preset, double viewAngle) {
  // Cleared first, so that every preset but Program ends up orthographic.
  camera.distance.reset();
  switch (preset) {
    case CameraPreset::Top: camera.azimuth = 0, camera.elevation = 90; break;
    case CameraPreset::Front: camera.azimuth = 0, camera.elevation = 0; break;
    case CameraPreset::Side: camera.azimuth = 90, camera.elevation = 0; break;
    case CameraPreset::Program:
      camera.azimuth = 0;
      camera.elevation = std::clamp(viewAngle, -90.0, 90.0);
      // Taken from the current span, 100 m for a span of 40 m. A caller that changes the span
      // afterwards has to apply the preset again for the distance to follow.
      camera.distance = 2.5 * camera.viewMetres;
      break;
  }
}

void orbit(StudyCamera& camera, double azimuthDegrees, double elevationDegrees) {
  camera.azimuth = std::fmod(camera.azimuth + azimuthDegrees, 360.0);
  // fmod keeps the sign of its first operand: 5 turned by -10 gives -5, which becomes 355.
  if (camera.azimuth < 0) camera.azimuth += 360;
  camera.elevation = std::clamp(camera.elevation + elevationDegrees, -90.0, 90.0);
}

void zoom(StudyCamera& camera, double factor) {
  // Written as a negated comparison so that NaN is turned away too, along with zero, negative and
  // infinite factors.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const double span = std::clamp(camera.viewMetres / factor, 0.01, 100000.0);
  // The distance shrinks with the span, which keeps the strength of the perspective: factor 1.25
  // takes 40 m at 100 m to 32 m at 80 m. The ratio uses the clamped span, so at the limit the
  // distance stops as well, and it needs the old viewMetres, which the next line overwrites.
  if (camera.distance) *camera.distance *= span / camera.viewMetres;
  camera.viewMetres = span;
}

// Moves the target in the view's plane, so its depth stays. A share of 0.05 of a 40 m span is 2 m.
void pan(StudyCamera& camera, double right, double up) {
  const CameraAxes axes = cameraAxes(camera);
  camera.target = plus(plus(camera.target, axes.right, right * camera.viewMetres), axes.up, up * camera.viewMetres);
}

// Measures the points along the camera's own axes, centres the target in that box and fits the
// span to it; in perspective the result is then refined by projecting the points. Without points
// or with an empty view the camera stays as it was.
void frame(StudyCamera& camera, const std::vector<Position>& points, int width, int height) {
  if (points.empty() || width <= 0 || height <= 0) return;
  const CameraAxes axes = cameraAxes(camera);
  double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
  double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::lowest()};
  for (const Position& p : points) {
    const double c[3] = {dot(p, axes.right), dot(p, axes.up), dot(p, axes.back)};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
  }
  // The axes are perpendicular unit vectors, so the box's centre goes back to world coordinates as
  // a sum along them. The middle depth is included, which makes a later orbit turn about the
  // middle of the points.
  Position target = plus(plus(plus(Position{}, axes.right, (lo[0] + hi[0]) / 2), axes.up, (lo[1] + hi[1]) / 2),
                         axes.back, (lo[2] + hi[2]) / 2);
  // The floor keeps the divisions below finite for a single point or a line seen end on.
  const double spanX = std::max(hi[0] - lo[0], 1e-3);
  const double spanY = std::max(hi[1] - lo[1], 1e-3);
  const double shorter = std::min(width, height);
  // The tighter direction decides. For 40 m by 10 m in 800 x 600 pixels the scales are 16 and 48,
  // so 16 is used and the span becomes 600 / 16 = 37.5 m.
  double scale = std::min(kFramedShare * width / spanX, kFramedShare * height / spanY);
  camera.target = target;
  camera.viewMetres = shorter / scale;
  if (!camera.distance) return;
  // In perspective the nearer points come out larger: a second look at the
  // projected extent corrects the span and the centre.
  for (int pass = 0; pass < 2; ++pass) {
    // Built anew in each pass, since it copies the camera's values and the pass before has changed
    // them.
    const Projection projection(camera, width, height);
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (const Position& p : points) {
      if (!projection.visible(p)) continue;
      double x, y;
      projection.project(p, x, y);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // The limits are still crossed when no point was before the near plane; the camera then stays
    // as it is.
    if (x0 > x1) return;
    const double grow = std::max((x1 - x0) / (kFramedShare * width), (y1 - y0) / (kFramedShare * height));
    // Pans before the span changes, because these pixel offsets were measured with the old span.
    // The vertical share is negated as pixel y grows downwards.
    pan(camera, ((x0 + x1) / 2 - width / 2.0) / shorter, -((y0 + y1) / 2 - height / 2.0) / shorter);
    if (grow > 0) camera.viewMetres *= grow;
  }
}

StudyCamera openingCamera(double viewAngle, const std::vector<Position>& points, int width, int height) {
  StudyCamera camera;
  // Fits the default camera first, because the preset derives its distance from the span. The
  // second fit, from the real direction and in perspective, then corrects target and span.
  if (!points.empty()) frame(camera, points, width, height);
  applyPreset(camera, CameraPreset::Program, viewAngle);
  frame(camera, points, width, height);
  return camera;
}

Projection::Projection(const StudyCamera& camera, int width, int height)
    : axes_(cameraAxes(camera)), target_(camera.target) {
  scale_ = std::min(width, height) / camera.viewMetres;
  centreX_ = width / 2.0;
  centreY_ = height / 2.0;
  // A distance of zero or less counts as orthographic.
  if (camera.distance && *camera.distance > 0) {
    perspective_ = true;
    distance_ = *camera.distance;
    near_ = distance_ * 0.01;
  }
}

double Projection::depth(const Position& p) const {
  const Position v{p.x - target_.x, p.y - target_.y, p.z - target_.z};
  // Back points at the viewer, so a point towards the viewer lowers the depth. In orthographic
  // views distance_ is 0: depths may be negative and serve only to compare points.
  return distance_ - dot(v, axes_.back);
}

bool Projection::visible(const Position& p) const { return !perspective_ || depth(p) >= near_; }

void Projection::project(const Position& p, double& x, double& y) const {
  const Position v{p.x - target_.x, p.y - target_.y, p.z - target_.z};
  double f = scale_;
  // The factor is 1 at the target's depth and 2 at half that distance. Holding the depth to the
  // near plane avoids a division by zero.
  if (perspective_) f *= distance_ / std::max(depth(p), near_);
  x = centreX_ + f * dot(v, axes_.right);
  y = centreY_ - f * dot(v, axes_.up);
}

}  // namespace boomerang
