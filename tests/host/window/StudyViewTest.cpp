// The 3D view's answers to keys and the mouse, without a window: the camera
// moves, the presets, reset, the replay's time and the throws hidden and
// shown; and its readout panel over the view.
#include "host/window/StudyView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/window/ReadoutFont.h"
#include "host/window/ReadoutPanel.h"

namespace boomerang {
namespace {

// Feeds hand-made SDL events to StudyView::handle() and checks what the view gives back: an
// Effect, the camera, the replay time, the throws' hidden flags, the scene and the readout lines.
// The views come from openView(), all over the same two throws, except in the test that has no
// throw. Replay time is moved on by passing time points to advance(), so no test sleeps. The last
// test lays the readout's text out with a real font at three view sizes and checks where the boxes
// and runs land.
constexpr int kWidth = 1200, kHeight = 800;

// The keycode is the scancode with SDL's mask bit set, also for letters and digits, so it is not
// SDLK_1 or SDLK_a. A handler that compares keysym.sym with those would miss these events; the
// scancode is what identifies the key.
SDL_Event keyDown(SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
  event.key.keysym.mod = mod;
  return event;
}
// One byte less than the field is copied, so the zeroed event keeps its terminator even when the
// text is too long.
SDL_Event text(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
  return event;
}
// `buttons` is a mask such as SDL_BUTTON_LMASK, not a button number, and 0 means that no button is
// held. The absolute position stays 0, so a gesture has to be worked out from the relative motion.
SDL_Event drag(Uint32 buttons, int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = buttons;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  return event;
}
// The whole-number field loses the fraction: -2.5 gives y = -2 with preciseY = -2.5, and 0.5 would
// give y = 0.
SDL_Event wheel(float y) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = static_cast<Sint32>(y);
  event.wheel.preciseY = y;
  return event;
}
// `button` is a button number here, unlike the mask in drag(). A double click is the count 2 in
// one event, so no timing is involved.
SDL_Event click(Uint8 button, Uint8 clicks) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = button;
  event.button.clicks = clicks;
  return event;
}

// Two throws of a session, the 32 m/s one current.
StudyThrows twoThrows() {
  // Flown once, at the first call, and handed out by value after that, so a throw hidden in one
  // view stays shown in the next.
  static const StudyThrows throws = [] {
    StudyThrows t;
    FlightParameters slow;
    // Added first, so entry 0 is the 15.5 m/s throw and entry 1, the last, is the default one. The
    // hidden flags and flight numbers checked further down count on this order.
    slow.velocity = 15.5F;
    t.add(flyStudyFlight(slow));
    t.add(flyStudyFlight(FlightParameters{}));
    return t;
  }();
  return throws;
}

StudyView openView() { return StudyView(twoThrows(), 30, kWidth, kHeight); }

// Exact comparison is meant: a reset has to restore the stored numbers, not turn the camera back
// by steps that leave rounding errors. `distance` may be empty, and two empty ones count as equal.
bool sameCamera(const StudyCamera& a, const StudyCamera& b) {
  return a.azimuth == b.azimuth && a.elevation == b.elevation && a.distance == b.distance &&
         a.viewMetres == b.viewMetres && a.target.x == b.target.x && a.target.y == b.target.y &&
         a.target.z == b.target.z;
}

TEST(StudyViewMoves, EachGestureMovesTheCameraItsOwnWayAndResetGivesBackTheOpeningView) {
  const StudyCamera opening = openView().camera();
  ASSERT_TRUE(opening.distance) << "it opens in perspective from the program's view angle";
  EXPECT_EQ(opening.elevation, 30);
  struct Case {
    const char* name;
    SDL_Event event;
    std::function<bool(const StudyCamera& before, const StudyCamera& after)> moved;
  };
  // Either angle may change, since an arrow key need not touch both. The span shown has to stay as
  // it was, which tells a turn from a zoom.
  const auto turned = [](const StudyCamera& b, const StudyCamera& a) {
    return (a.azimuth != b.azimuth || a.elevation != b.elevation) && a.viewMetres == b.viewMetres &&
           a.target.x == b.target.x && a.target.y == b.target.y;
  };
  const auto panned = [](const StudyCamera& b, const StudyCamera& a) {
    return a.azimuth == b.azimuth && a.elevation == b.elevation && a.viewMetres == b.viewMetres &&
           (a.target.x != b.target.x || a.target.y != b.target.y || a.target.z != b.target.z);
  };
  const auto closer = [](const StudyCamera& b, const StudyCamera& a) {
    return a.viewMetres < b.viewMetres && a.azimuth == b.azimuth && a.target.x == b.target.x;
  };
  const auto farther = [](const StudyCamera& b, const StudyCamera& a) {
    return a.viewMetres > b.viewMetres && a.azimuth == b.azimuth && a.target.x == b.target.x;
  };
  // The keypad's 6 carries no Num Lock bit and so has to act as an arrow. Plus and minus come as
  // typed text, which does not depend on where a keyboard layout puts them.
  const std::vector<Case> cases = {
      {"left drag", drag(SDL_BUTTON_LMASK, 40, -10), turned},
      {"Left", keyDown(SDL_SCANCODE_LEFT), turned},
      {"Up", keyDown(SDL_SCANCODE_UP), turned},
      {"keypad 6 without Num Lock", keyDown(SDL_SCANCODE_KP_6), turned},
      {"right drag", drag(SDL_BUTTON_RMASK, 40, -10), panned},
      {"Shift+Right", keyDown(SDL_SCANCODE_RIGHT, KMOD_LSHIFT), panned},
      {"Shift+Down", keyDown(SDL_SCANCODE_DOWN, KMOD_RSHIFT), panned},
      {"wheel up", wheel(1), closer},
      {"+", text("+"), closer},
      {"wheel down", wheel(-2.5F), farther},
      {"-", text("-"), farther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StudyView view = openView();
    EXPECT_EQ(view.handle(c.event), StudyView::Effect::Changed);
    EXPECT_TRUE(c.moved(opening, view.camera()));
    // Home and a double click each go back to the opening view.
    EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_HOME)), StudyView::Effect::Changed);
    EXPECT_TRUE(sameCamera(view.camera(), opening));
    // The gesture is made again so that the double click has something to undo; after Home the
    // camera is already back at the opening view.
    view.handle(c.event);
    EXPECT_EQ(view.handle(click(SDL_BUTTON_LEFT, 2)), StudyView::Effect::Changed);
    EXPECT_TRUE(sameCamera(view.camera(), opening));
  }
  // A mouse moved with no button held, a single click and a plain letter do nothing.
  StudyView view = openView();
  // SDL reports a letter both as a key press and as typed text, so both forms are tried. The four
  // events share one view, and the camera is compared once after them.
  for (const SDL_Event& event : {drag(0, 30, 30), click(SDL_BUTTON_LEFT, 1), keyDown(SDL_SCANCODE_A), text("a")}) {
    EXPECT_EQ(view.handle(event), StudyView::Effect::None);
  }
  EXPECT_TRUE(sameCamera(view.camera(), opening));
}

TEST(StudyViewMoves, KeysOneToFourGiveTheTopFrontSideAndProgramsViews) {
  struct Case {
    SDL_Scancode key;
    double elevation, azimuth;
    bool perspective;
  };
  // The last row repeats the opening view, with the 30 degrees that openView() passes in, so the
  // two numbers have to change together.
  for (const Case& c : {Case{SDL_SCANCODE_1, 90, 0, false}, Case{SDL_SCANCODE_2, 0, 0, false},
                        Case{SDL_SCANCODE_3, 0, 90, false}, Case{SDL_SCANCODE_4, 30, 0, true}}) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    StudyView view = openView();
    // Turned and zoomed in first, or key 4 would find the camera already where it is to put it.
    view.handle(drag(SDL_BUTTON_LMASK, 100, 60));
    view.handle(wheel(10));
    ASSERT_EQ(view.handle(keyDown(c.key)), StudyView::Effect::Changed);
    EXPECT_EQ(view.camera().elevation, c.elevation);
    EXPECT_EQ(view.camera().azimuth, c.azimuth);
    EXPECT_EQ(view.camera().distance.has_value(), c.perspective);
    // Framed afresh: the whole flight shows, not the zoomed-in span.
    EXPECT_GT(view.camera().viewMetres, 10);
  }
  // The keypad's digits too, with Num Lock on; with Ctrl the digit is nothing.
  StudyView view = openView();
  EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_KP_1, KMOD_NUM)), StudyView::Effect::Changed);
  EXPECT_EQ(view.camera().elevation, 90);
  // Taken as a plain 2, this would bring the elevation down to 0, so the 90 left by the keypad's 1
  // shows that nothing happened.
  EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_2, KMOD_LCTRL)), StudyView::Effect::None);
  EXPECT_EQ(view.camera().elevation, 90);
}

TEST(StudyViewReplay, StepsKeepToTheStatesAndTheFlightAndPlayingRunsAtRealTime) {
  StudyView view = openView();
  const double end = drawnDuration(twoThrows().entries().back().flight);
  ASSERT_TRUE(view.time());
  EXPECT_EQ(*view.time(), end) << "it opens where the flight ended";
  // A step on from the end stays there; back, it lands on the states' grid.
  view.handle(text("."));
  EXPECT_EQ(*view.time(), end);
  for (const SDL_Event& back : {text(","), keyDown(SDL_SCANCODE_LEFT, KMOD_LCTRL)}) {
    const double before = *view.time();
    EXPECT_EQ(view.handle(back), StudyView::Effect::Changed);
    EXPECT_LT(*view.time(), before);
    // std::remainder measures to the nearest multiple. A time a hair below a step gives a tiny
    // negative number, where fmod would give almost a whole step and fail.
    EXPECT_NEAR(std::remainder(*view.time(), kStepSeconds), 0, 1e-9);
  }
  // Space from the end plays from the launch.
  EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_SPACE)), StudyView::Effect::Changed);
  view.handle(keyDown(SDL_SCANCODE_SPACE));
  ASSERT_FALSE(view.playing());
  // The count ends the loop even if stepping back stops short of 0; the check after it then fails
  // instead of the test hanging.
  for (int i = 0; i < 200 && *view.time() > 0; ++i) view.handle(text(","));
  EXPECT_EQ(*view.time(), 0) << "held at the launch";
  view.handle(keyDown(SDL_SCANCODE_SPACE));
  ASSERT_TRUE(view.playing());
  // Read just after the Space, so the replay has run slightly longer than the 250 ms added to it.
  // That is why the time is compared with a tolerance and the readout rounds to 0.3.
  const auto start = StudyView::Clock::now();
  EXPECT_TRUE(view.advance(start + std::chrono::milliseconds(250)));
  EXPECT_NEAR(*view.time(), 0.25, 0.05);
  // Between two states: the readout says it is interpolated.
  const std::vector<std::string> lines = view.readoutLines();
  // Stops the test here if lines are missing, since the checks below index up to lines[5].
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0], "3D view: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0");
  EXPECT_EQ(lines[1], "Time 0.3 s, playing");
  EXPECT_EQ(lines[5], "interpolated between steps 2 and 3");
  // Past the end it stops there.
  EXPECT_TRUE(view.advance(start + std::chrono::seconds(60)));
  EXPECT_EQ(*view.time(), end);
  EXPECT_FALSE(view.playing());
  // False means that nothing moved: the replay has already stopped, so there is no new frame to
  // draw.
  EXPECT_FALSE(view.advance(start + std::chrono::seconds(61)));
  // A step pauses a replay that plays.
  view.handle(keyDown(SDL_SCANCODE_SPACE));
  view.handle(text(","));
  EXPECT_FALSE(view.playing());
  // rfind with position 0 tests for a prefix. The step's number is left open because the real time
  // between the two key presses decides it.
  EXPECT_EQ(view.readoutLines()[5].rfind("at step ", 0), 0U) << view.readoutLines()[5];
}

TEST(StudyViewThrows, FunctionKeysHideAndShowTheThrowsInTheLegendsOrder) {
  StudyView view = openView();
  const auto hidden = [&view] {
    std::vector<bool> h;
    for (const StudyThrows::Entry& e : view.throws().entries()) h.push_back(e.hidden);
    return h;
  };
  // F1 is the current throw (the last one kept), F2 the one before it.
  EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_F1)), StudyView::Effect::Changed);
  // The flags are in the order flown and the function keys count from the end, so F1 sets index 1
  // and F2 index 0.
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true}));
  view.handle(keyDown(SDL_SCANCODE_F2));
  EXPECT_EQ(hidden(), (std::vector<bool>{true, true}));
  view.handle(keyDown(SDL_SCANCODE_F1));
  EXPECT_EQ(hidden(), (std::vector<bool>{true, false}));
  // No third throw; a held key does not flicker.
  view.handle(keyDown(SDL_SCANCODE_F3));
  // Taken as a fresh press, the repeat would show entry 0 again and give {false, false}.
  view.handle(keyDown(SDL_SCANCODE_F2, KMOD_NONE, 1));
  EXPECT_EQ(hidden(), (std::vector<bool>{true, false}));
  // The scene leaves the hidden one out.
  int paths = 0;
  for (const DrawItem& item : view.scene().items) {
    if (const auto* line = std::get_if<Polyline>(&item); line && line->kind == DrawKind::Path) {
      // The path keeps its throw's index in the entries: with entry 0 hidden, the one shown is
      // still 1 and is not renumbered to 0.
      EXPECT_EQ(line->flight, 1);
      ++paths;
    }
  }
  // Without this the loop would also pass on a scene that holds no path at all.
  EXPECT_GT(paths, 0);
  EXPECT_EQ(view.handle(keyDown(SDL_SCANCODE_ESCAPE)), StudyView::Effect::Close);
}

TEST(StudyViewThrows, WithNoThrowItSaysSoAndHasNoTime) {
  StudyView view(StudyThrows{}, 30, kWidth, kHeight);
  EXPECT_FALSE(view.time());
  EXPECT_EQ(view.readoutLines(), (std::vector<std::string>{"3D view", "No throw flown yet"}));
  // Space and a step both work on the replay time, which is empty here, so they have to do nothing
  // rather than read it.
  view.handle(keyDown(SDL_SCANCODE_SPACE));
  view.handle(text("."));
  EXPECT_FALSE(view.playing());
  const DrawList list = view.scene();
  EXPECT_EQ(list.width, kWidth);
  EXPECT_EQ(list.height, kHeight);
}

TEST(StudyReadoutLayout, TheReadoutTopRightAndTheKeysBottomRightInsideTheView) {
  ReadoutFont font;
  for (const auto& [width, height] : {std::pair{1216, 738}, std::pair{640, 480}, std::pair{3840, 2160}}) {
    SCOPED_TRACE(width);
    const StudyView view = openView();
    const ReadoutDrawing d = layoutStudyReadout(view.readoutLines(), StudyView::hintLines(), std::string("Saved x.png"),
                                                width, height, font);
    // The readout's box comes first and the keys' box second, and both are indexed below.
    ASSERT_EQ(d.boxes.size(), 2U);
    const PictureRect& top = d.boxes[0].rect;
    const PictureRect& foot = d.boxes[1].rect;
    for (const PictureRect& r : {top, foot}) {
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.width, width);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.y + r.height, height);
    }
    EXPECT_LT(top.y + top.height, foot.y) << "the two boxes apart";
    EXPECT_GT(top.x, width / 3) << "the legend's corner is left free";
    EXPECT_EQ(d.runs.front().text, view.readoutLines().front());
    EXPECT_EQ(d.runs.front().ink, kReadoutHeadingInk);
    EXPECT_GE(d.runs.front().row, kMinimumReadoutRow);
    const bool noted = std::any_of(d.runs.begin(), d.runs.end(), [](const ReadoutRun& r) { return r.text == "Saved x.png"; });
    EXPECT_TRUE(noted);
    for (const ReadoutRun& run : d.runs) {
      EXPECT_GE(run.x, 0);
      // Measured with the same font that the layout used, so a line too long for the 640-pixel
      // view shows up here as text past the right edge.
      EXPECT_LE(run.x + font.width(run.text), width) << run.text;
    }
  }
}

}  // namespace
}  // namespace boomerang
