// The study view's state and its answers to the keyboard and the mouse.
#include "host/window/StudyView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/Readout.h"

namespace boomerang {

StudyView::StudyView(StudyThrows throws, double viewAngle, int width, int height)
    : throws_(std::move(throws)), viewAngle_(viewAngle), width_(std::max(1, width)), height_(std::max(1, height)) {
  reset();
  // The replay stands where the flight shown last stands: at its end, or
  // where a plot that was growing stopped.
  if (!throws_.empty()) time_ = duration();
}

void StudyView::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void StudyView::reset() { camera_ = openingCamera(viewAngle_, framedPoints(throws_), width_, height_); }

void StudyView::preset(CameraPreset which) {
  applyPreset(camera_, which, viewAngle_);
  frame(camera_, framedPoints(throws_), width_, height_);
  if (which == CameraPreset::Program) applyPreset(camera_, which, viewAngle_);  // its distance for the new span
}

double StudyView::duration() const { return throws_.empty() ? 0 : drawnDuration(throws_.entries().back().flight); }

void StudyView::stepTime(double seconds) {
  if (!time_) return;
  playing_ = false;
  // On the grid of the states, so that a step lands on one.
  const double steps = std::round(*time_ / kStepSeconds) + (seconds > 0 ? 1 : -1);
  time_ = std::clamp(steps * kStepSeconds, 0.0, duration());
}

void StudyView::togglePlay() {
  if (!time_) return;
  playing_ = !playing_;
  if (playing_ && *time_ >= duration()) time_ = 0;
  lastAdvance_ = Clock::now();
}

bool StudyView::advance(Clock::time_point now) {
  if (!playing_ || !time_) return false;
  const double elapsed = std::chrono::duration<double>(now - lastAdvance_).count();
  lastAdvance_ = now;
  if (elapsed <= 0) return false;
  time_ = std::min(*time_ + elapsed, duration());
  if (*time_ >= duration()) playing_ = false;
  return true;
}

void StudyView::toggleHidden(std::size_t legendLine) {
  // The legend lists the current throw first, then the earlier ones, the latest first.
  const std::size_t count = throws_.entries().size();
  if (legendLine >= count) return;
  const std::size_t index = count - 1 - legendLine;
  throws_.setHidden(index, !throws_.entries()[index].hidden);
}

StudyView::Effect StudyView::keyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0, shift = (key.mod & KMOD_SHIFT) != 0, alt = (key.mod & KMOD_ALT) != 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const SDL_Scancode sc = key.scancode;
  if (sc == SDL_SCANCODE_ESCAPE && !event.repeat) return Effect::Close;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F8 && !ctrl && !alt) {
    if (event.repeat) return Effect::None;
    toggleHidden(static_cast<std::size_t>(sc - SDL_SCANCODE_F1));
    return Effect::Changed;
  }
  // The cursor keys, the keypad's too with Num Lock off.
  const auto is = [&](SDL_Scancode main, SDL_Scancode keypad) { return sc == main || (sc == keypad && !numLock); };
  int dx = 0, dy = 0;
  if (is(SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4)) dx = -1;
  if (is(SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6)) dx = 1;
  if (is(SDL_SCANCODE_UP, SDL_SCANCODE_KP_8)) dy = 1;
  if (is(SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2)) dy = -1;
  if (dx != 0 || dy != 0) {
    if (ctrl) {
      if (dx == 0) return Effect::None;
      stepTime(dx * kStepSeconds);
    } else if (shift) {
      pan(camera_, dx * kPanKeyShare, dy * kPanKeyShare);
    } else {
      orbit(camera_, -dx * kOrbitKeyDegrees, -dy * kOrbitKeyDegrees);
    }
    return Effect::Changed;
  }
  if (is(SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7)) {
    reset();
    return Effect::Changed;
  }
  if (sc == SDL_SCANCODE_SPACE && !event.repeat) {
    togglePlay();
    return Effect::Changed;
  }
  if (ctrl || alt) return Effect::None;
  constexpr CameraPreset kPresets[4] = {CameraPreset::Top, CameraPreset::Front, CameraPreset::Side,
                                        CameraPreset::Program};
  for (int n = 0; n < 4; ++n) {
    if (sc == SDL_SCANCODE_1 + n || (sc == SDL_SCANCODE_KP_1 + n && numLock)) {
      preset(kPresets[n]);
      return Effect::Changed;
    }
  }
  return Effect::None;
}

// The keys that are characters on one layout and shifted ones on another
// come as text.
StudyView::Effect StudyView::text(const char* utf8) {
  Effect effect = Effect::None;
  for (const char* c = utf8; *c != '\0'; ++c) {
    switch (*c) {
      case '+':
      case '=': zoom(camera_, kZoomKeyFactor); break;
      case '-': zoom(camera_, 1 / kZoomKeyFactor); break;
      case ',':
      case '<': stepTime(-kStepSeconds); break;
      case '.':
      case '>': stepTime(kStepSeconds); break;
      default: continue;
    }
    effect = Effect::Changed;
  }
  return effect;
}

StudyView::Effect StudyView::handle(const SDL_Event& event, double pixelsPerPoint) {
  switch (event.type) {
    case SDL_KEYDOWN: return keyDown(event.key);
    case SDL_TEXTINPUT: return text(event.text.text);
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.clicks == 2) {
        reset();
        return Effect::Changed;
      }
      return Effect::None;
    case SDL_MOUSEMOTION: {
      const double dx = event.motion.xrel * pixelsPerPoint, dy = event.motion.yrel * pixelsPerPoint;
      if (dx == 0 && dy == 0) return Effect::None;
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        // The scene turns with the mouse.
        orbit(camera_, -dx * kOrbitDegreesPerPixel, dy * kOrbitDegreesPerPixel);
        return Effect::Changed;
      }
      if ((event.motion.state & SDL_BUTTON_RMASK) != 0) {
        // What is under the mouse stays under it.
        const double shorter = std::max(1, std::min(width_, height_));
        pan(camera_, -dx / shorter, dy / shorter);
        return Effect::Changed;
      }
      return Effect::None;
    }
    case SDL_MOUSEWHEEL: {
      double y = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return Effect::None;
      zoom(camera_, std::pow(kWheelFactor, y));
      return Effect::Changed;
    }
    default: return Effect::None;
  }
}

DrawList StudyView::scene() const {
  SceneRequest request;
  request.width = width_;
  request.height = height_;
  request.camera = camera_;
  request.time = time_;
  return buildStudyScene(throws_, request);
}

std::vector<std::string> StudyView::readoutLines() const {
  if (throws_.empty()) return {"3D view", "No throw flown yet"};
  const StudyFlight& flight = throws_.entries().back().flight;
  std::vector<std::string> lines{"3D view: " + throwValuesText(flight.parameters)};
  if (!time_) return lines;
  const ReplayPoint point = replayAt(flight, *time_);
  lines.push_back("Time " + secondsText(point.time) + (playing_ ? ", playing" : ""));
  lines.push_back("Height " + metresText(point.position.z));
  lines.push_back("Speed " + metresText(point.speed) + "/s");
  lines.push_back(metresText(point.fromThrower) + " from the thrower");
  lines.push_back(point.interpolated ? "interpolated between steps " + std::to_string(point.step) + " and " +
                                           std::to_string(point.step + 1)
                                     : "at step " + std::to_string(point.step));
  return lines;
}

std::vector<std::string> StudyView::hintLines() {
  return {std::string(kStudyKeyName) + " or Esc: back to the program",
          "drag: turn   right drag, Shift+arrows: move   wheel, + -: zoom",
          "1 top  2 front  3 side  4 program's view   Home: reset",
          "Space: play   , .: step   F1-F8: show or hide a throw"};
}

}  // namespace boomerang
