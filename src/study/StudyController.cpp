// The study view's state and its moves.
#include "study/StudyController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Readout.h"

namespace boomerang {

// In a point from replayAt, the flag is set only when a state follows `step`, so step + 1 names a
// real state.
std::string replayStepText(const ReplayPoint& point) {
  return point.interpolated
             ? "interpolated between steps " + std::to_string(point.step) + " and " + std::to_string(point.step + 1)
             : "at step " + std::to_string(point.step);
}

StudyController::StudyController(StudyThrows throws, double viewAngle, int width, int height)
    : throws_(std::move(throws)), viewAngle_(viewAngle), width_(std::max(1, width)), height_(std::max(1, height)) {
  // Needs the throws, the angle and the size, all set by the initializers above.
  reset();
  if (!throws_.empty()) time_ = duration();
}

// The camera is left alone: its span is in metres across the shorter side, so the view keeps its
// scale relative to the new size.
void StudyController::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void StudyController::orbitBy(double azimuthDegrees, double elevationDegrees) {
  // A NaN let through would stay in the azimuth, as each turn adds to the last value.
  if (std::isfinite(azimuthDegrees) && std::isfinite(elevationDegrees)) orbit(camera_, azimuthDegrees, elevationDegrees);
}

void StudyController::zoomBy(double factor) { zoom(camera_, factor); }

void StudyController::panBy(double right, double up) {
  if (std::isfinite(right) && std::isfinite(up)) pan(camera_, right, up);
}

void StudyController::panByPixels(double dx, double dy) {
  const double shorter = std::max(1, std::min(width_, height_));
  // The target moves against the drag. Dragging 30 pixels to the right in a view whose shorter
  // side is 600 pans by -0.05; dy keeps its sign because pixel y already runs opposite to the
  // view's up.
  panBy(-dx / shorter, dy / shorter);
}

// Sets the direction first, since framing measures the points along the camera's axes.
void StudyController::preset(CameraPreset which) {
  applyPreset(camera_, which, viewAngle_);
  frame(camera_, framedPoints(throws_), width_, height_);
  if (which == CameraPreset::Program) applyPreset(camera_, which, viewAngle_);  // its distance for the new span
}

void StudyController::preset(int index) {
  constexpr CameraPreset kPresets[4] = {CameraPreset::Top, CameraPreset::Front, CameraPreset::Side,
                                        CameraPreset::Program};
  if (index >= 0 && index < 4) preset(kPresets[index]);
}

void StudyController::reset() { camera_ = openingCamera(viewAngle_, framedPoints(throws_), width_, height_); }

double StudyController::duration() const {
  // Follows the last throw even while it is hidden.
  return throws_.empty() ? 0 : drawnDuration(throws_.entries().back().flight);
}

void StudyController::togglePlay(Clock::time_point now) {
  if (!time_) return;
  playing_ = !playing_;
  if (playing_ && *time_ >= duration()) time_ = 0;
  // Restarts the clock, so that the time spent paused is not added by the next advance.
  lastAdvance_ = now;
}

void StudyController::step(int steps) {
  if (!time_ || steps == 0) return;
  playing_ = false;
  // On the grid of the states, so that a step lands on one.
  const double onGrid = std::round(*time_ / kStepSeconds) + steps;
  // The end may lie between two grid points, for a flight that landed partway through a step;
  // clamping then stops on the end itself.
  time_ = std::clamp(onGrid * kStepSeconds, 0.0, duration());
}

bool StudyController::advance(Clock::time_point now) {
  if (!playing_ || !time_) return false;
  const double elapsed = std::chrono::duration<double>(now - lastAdvance_).count();
  // Taken over before the early return, so each stretch of time is counted once.
  lastAdvance_ = now;
  if (elapsed <= 0) return false;
  // Held to the end, which the next line can then recognise to stop the replay.
  time_ = std::min(*time_ + elapsed, duration());
  if (*time_ >= duration()) playing_ = false;
  return true;
}

void StudyController::toggleHidden(std::size_t legendLine) {
  const std::size_t count = throws_.entries().size();
  if (legendLine >= count) return;
  const std::size_t index = count - 1 - legendLine;
  throws_.setHidden(index, !throws_.entries()[index].hidden);
}

SceneRequest StudyController::sceneRequest() const {
  SceneRequest request;
  request.width = width_;
  request.height = height_;
  request.camera = camera_;
  request.time = time_;
  return request;
}

DrawList StudyController::scene() const { return buildStudyScene(throws_, sceneRequest()); }

std::optional<ReplayPoint> StudyController::replayAt(double time) const {
  if (throws_.empty() || !std::isfinite(time)) return std::nullopt;
  // Qualified because the member of the same name hides the free function.
  return boomerang::replayAt(throws_.entries().back().flight, time);
}

std::optional<ReplayPoint> StudyController::replayPoint() const {
  return time_ ? replayAt(*time_) : std::nullopt;
}

// Without a throw there are two fixed lines; otherwise the heading comes first and the replay's
// values follow only when there is a moment to describe.
std::vector<std::string> StudyController::readoutLines() const {
  if (throws_.empty()) return {"3D view", "No throw flown yet"};
  std::vector<std::string> lines{"3D view: " + throwValuesText(throws_.entries().back().flight.parameters)};
  const std::optional<ReplayPoint> point = replayPoint();
  if (!point) return lines;
  lines.push_back("Time " + secondsText(point->time) + (playing_ ? ", playing" : ""));
  lines.push_back("Height " + metresText(point->position.z));
  lines.push_back("Speed " + metresText(point->speed) + "/s");
  lines.push_back(metresText(point->fromThrower) + " from the thrower");
  lines.push_back(replayStepText(*point));
  return lines;
}

}  // namespace boomerang
