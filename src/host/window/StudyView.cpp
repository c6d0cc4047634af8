// The window's study view: SDL's keys and mouse onto the study view's moves.
#include "host/window/StudyView.h"

#include <cmath>
#include <utility>

#include "host/window/ReadoutPanel.h"

namespace boomerang {

// Turns SDL events into moves of the controller and answers with an Effect: nothing happened, the
// view needs a new frame, or it should close. handle() sorts events by type; keys go by their
// position through keyDown(), while zoom and step characters come through text(), and the mouse is
// handled in place. The view's state lives in the controller, and nothing is drawn here.
StudyView::StudyView(StudyThrows throws, double viewAngle, int width, int height)
    : state_(std::move(throws), viewAngle, width, height) {}

StudyView::Effect StudyView::keyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0, shift = (key.mod & KMOD_SHIFT) != 0, alt = (key.mod & KMOD_ALT) != 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const SDL_Scancode sc = key.scancode;
  if (sc == SDL_SCANCODE_ESCAPE && !event.repeat) return Effect::Close;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F8 && !ctrl && !alt) {
    if (event.repeat) return Effect::None;
    // Function key scancodes are consecutive: F1 gives index 0, F8 gives 7. Repeats were dropped
    // above, or a held key would flicker the throw.
    state_.toggleHidden(static_cast<std::size_t>(sc - SDL_SCANCODE_F1));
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
    // Ctrl wins over Shift. Ctrl with Up or Down is swallowed here, as time has only one axis.
    if (ctrl) {
      if (dx == 0) return Effect::None;
      state_.step(dx);
    } else if (shift) {
      state_.panBy(dx * kPanKeyShare, dy * kPanKeyShare);
    } else {
      // Both signs are turned so that an arrow orbits the same way as a left drag in its
      // direction.
      state_.orbitBy(-dx * kOrbitKeyDegrees, -dy * kOrbitKeyDegrees);
    }
    return Effect::Changed;
  }
  if (is(SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7)) {
    state_.reset();
    return Effect::Changed;
  }
  if (sc == SDL_SCANCODE_SPACE && !event.repeat) {
    state_.togglePlay(Clock::now());
    return Effect::Changed;
  }
  // This comes after the cursor keys because Ctrl+Left and Ctrl+Right are steps in time.
  if (ctrl || alt) return Effect::None;
  for (int n = 0; n < 4; ++n) {
    // The keypad's digits count only with Num Lock on; with it off, its 2 and 4 were taken above
    // as Down and Left.
    if (sc == SDL_SCANCODE_1 + n || (sc == SDL_SCANCODE_KP_1 + n && numLock)) {
      state_.preset(n);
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
      case '=': state_.zoomBy(kZoomKeyFactor); break;
      case '-': state_.zoomBy(1 / kZoomKeyFactor); break;
      case ',':
      case '<': state_.step(-1); break;
      case '.':
      case '>': state_.step(1); break;
      // Goes on with the next character, skipping the line that reports a change.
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
        state_.reset();
        return Effect::Changed;
      }
      return Effect::None;
    case SDL_MOUSEMOTION: {
      // Scaled to drawable pixels: at 2 pixels a point, 5 points of motion are 10 pixels, an orbit
      // of 4 degrees.
      const double dx = event.motion.xrel * pixelsPerPoint, dy = event.motion.yrel * pixelsPerPoint;
      if (dx == 0 && dy == 0) return Effect::None;
      // Tested first, so the left button wins when both are held.
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        // The scene turns with the mouse.
        state_.orbitBy(-dx * kOrbitDegreesPerPixel, dy * kOrbitDegreesPerPixel);
        return Effect::Changed;
      }
      if ((event.motion.state & SDL_BUTTON_RMASK) != 0) {
        // What is under the mouse stays under it.
        state_.panByPixels(dx, dy);
        return Effect::Changed;
      }
      return Effect::None;
    }
    case SDL_MOUSEWHEEL: {
      double y = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) return Effect::None;
      // A power makes part steps add up: two half notches zoom as much as one, and y = -1 undoes y
      // = 1. Two notches give 1.15 * 1.15 = 1.3225.
      state_.zoomBy(std::pow(kWheelFactor, y));
      return Effect::Changed;
    }
    default: return Effect::None;
  }
}

std::vector<std::string> StudyView::hintLines() {
  return {std::string(kStudyKeyName) + " or Esc: back to the program",
          "drag: turn   right drag, Shift+arrows: move   wheel, + -: zoom",
          "1 top  2 front  3 side  4 program's view   Home: reset",
          "Space: play   , .: step   F1-F8: show or hide a throw"};
}

}  // namespace boomerang
