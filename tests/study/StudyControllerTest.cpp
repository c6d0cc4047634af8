// The study view's state and moves that every front-end shares: the replay's
// clock and its steps, the presets and the camera's moves (values that are
// not numbers ignored, as the page may send them), the readout, and the
// throws a view opens on, the one in the air included.
#include "study/StudyController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "app/Readout.h"
#include "support/Throws.h"

namespace boomerang {
namespace {

using namespace std::chrono_literals;
using testing::throwOf;

constexpr int kWidth = 1200, kHeight = 800;

// Flown once, on the first call, and kept until the process ends, so the reference stays valid and
// every test here reads the same states. The tests only read it, and those that need throws of
// their own add it to a StudyThrows.
const StudyFlight& defaultFlight() {
  static const StudyFlight flight = flyStudyFlight(FlightParameters{});
  return flight;
}

// Two throws of a session, the 32 m/s one current.
StudyThrows twoThrows() {
  // The order of the adds matters: the last throw added is the current one, so the 15.5 m/s throw
  // is entry 0 and the default flight is entry 1.
  StudyThrows throws;
  throws.add(flyStudyFlight(throwOf(15.5F, 15, 10, 7)));
  throws.add(defaultFlight());
  return throws;
}

// Each call builds a new controller, so no test sees the clock, camera or hidden throws another
// one left behind. The 30 is the elevation the view opens at.
StudyController openView() { return StudyController(twoThrows(), 30, kWidth, kHeight); }

// Compares with == and no tolerance: a move that is refused must leave every number untouched, and
// a reset must give back the same values, not close ones. Two cameras without a distance count as
// equal there, since empty optionals compare equal.
bool sameCamera(const StudyCamera& a, const StudyCamera& b) {
  return a.azimuth == b.azimuth && a.elevation == b.elevation && a.distance == b.distance &&
         a.viewMetres == b.viewMetres && a.target.x == b.target.x && a.target.y == b.target.y &&
         a.target.z == b.target.z;
}

TEST(StudyControllerReplay, TheClockRunsAtRealTimeFromTheTimeGivenAndStopsAtTheEnd) {
  StudyController view = openView();
  const double end = drawnDuration(defaultFlight());
  ASSERT_EQ(view.duration(), end);
  ASSERT_EQ(view.time(), end) << "it opens where the flight ended";
  // The test hands the controller its times itself, so nothing waits and only the differences from
  // t0 count.
  const StudyController::Clock::time_point t0{};
  // Play from the end starts again at the launch.
  view.togglePlay(t0);
  ASSERT_TRUE(view.playing());
  EXPECT_EQ(view.time(), 0);
  EXPECT_FALSE(view.advance(t0)) << "no time passed";
  EXPECT_TRUE(view.advance(t0 + 250ms));
  EXPECT_NEAR(*view.time(), 0.25, 1e-12);
  EXPECT_TRUE(view.advance(t0 + 1s));
  EXPECT_NEAR(*view.time(), 1.0, 1e-12);
  // Paused, the clock stands; played again, it counts from the new start.
  view.togglePlay(t0 + 2s);
  // The last advance before the pause was at 1 s and the pause came at 2 s, yet the time stays
  // 1.0: pausing does not add the second since the last advance.
  EXPECT_FALSE(view.advance(t0 + 3s));
  EXPECT_NEAR(*view.time(), 1.0, 1e-12);
  // The pause lasted until 10 s on the clock, but none of it counts. Half a second after this
  // start the time is 1.0 + 0.5 = 1.5.
  view.togglePlay(t0 + 10s);
  EXPECT_TRUE(view.advance(t0 + 10s + 500ms));
  EXPECT_NEAR(*view.time(), 1.5, 1e-12);
  // 89.5 s more would lead far past the flight, so the time is held to the end and the play stops
  // by itself. This advance still returns true, because the time moved; the next returns false.
  EXPECT_TRUE(view.advance(t0 + 100s));
  EXPECT_EQ(view.time(), end);
  EXPECT_FALSE(view.playing());
  EXPECT_FALSE(view.advance(t0 + 101s));
}

TEST(StudyControllerReplay, StepsLandOnTheStatesHeldToTheFlightAndPauseThePlay) {
  const double end = drawnDuration(defaultFlight());
  // Steps count from the state nearest to the time shown, with states 0.1 s apart. 1.04 is nearest
  // to 1.0, so one step on gives 1.1; 1.06 is nearest to 1.1, so one step back gives 1.0. Steps
  // that would leave the flight stop at 0 or at its end.
  struct Case {
    double playedFor;  // seconds from the launch before the steps
    int steps;
    double expected;
  };
  for (const Case& c : {Case{1.04, 1, 1.1}, Case{1.06, -1, 1.0}, Case{1.0, 3, 1.3}, Case{0.2, -5, 0.0},
                        Case{0.0, -1, 0.0}, Case{end - 0.01, 2, end}}) {
    SCOPED_TRACE(c.playedFor);
    StudyController view = openView();
    const StudyController::Clock::time_point t0{};
    view.togglePlay(t0);
    // The seconds are a double, so they are cast to the clock's own duration before they can be
    // added to a time point. The comparison of the times below allows 1e-9 for the rounding.
    view.advance(t0 + std::chrono::duration_cast<StudyController::Clock::duration>(
                          std::chrono::duration<double>(c.playedFor)));
    // Called while the replay still runs, since stepping has to pause it as well as move it.
    view.step(c.steps);
    EXPECT_FALSE(view.playing());
    EXPECT_NEAR(*view.time(), c.expected, 1e-9);
  }
}

TEST(StudyControllerReplay, TheReadoutSaysWhereTheThrowIsAndWhetherBetweenTwoStates) {
  StudyController view = openView();
  const StudyController::Clock::time_point t0{};
  view.togglePlay(t0);
  // 0.25 s lies between step 2 at 0.2 s and step 3 at 0.3 s, and the time is shown with one
  // decimal, as 0.3. The height, speed and distance are taken from replayPoint(), so they check
  // the wording and order of the lines and not the flight's figures.
  view.advance(t0 + 250ms);
  EXPECT_EQ(view.readoutLines(),
            (std::vector<std::string>{"3D view: 32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0",
                                      "Time 0.3 s, playing", "Height " + metresText(view.replayPoint()->position.z),
                                      "Speed " + metresText(view.replayPoint()->speed) + "/s",
                                      metresText(view.replayPoint()->fromThrower) + " from the thrower",
                                      "interpolated between steps 2 and 3"}));
  view.advance(t0 + 280ms);
  // 0.28 s is nearest to step 3, so one step on is step 4 at 0.4 s. Stepping pauses the replay,
  // which is why the time line loses its "playing".
  view.step(1);
  EXPECT_EQ(view.readoutLines().back(), "at step 4");
  EXPECT_EQ(view.readoutLines()[1], "Time 0.4 s");
  // The moment asked for is the current throw's, held to the flight; none that is not a number.
  EXPECT_EQ(view.replayAt(-4)->time, 0);
  EXPECT_EQ(view.replayAt(1e6)->time, drawnDuration(defaultFlight()));
  EXPECT_FALSE(view.replayAt(std::numeric_limits<double>::quiet_NaN()));
}

TEST(StudyControllerReplay, WithNoThrowNothingMovesAndItSaysSo) {
  StudyController view(StudyThrows{}, 30, kWidth, kHeight);
  const StudyController::Clock::time_point t0{};
  view.togglePlay(t0);
  view.step(1);
  view.toggleHidden(0);
  view.preset(CameraPreset::Top);
  // The time is an empty optional here, not 0, which would mean a throw at its launch. The
  // duration, a plain number, is 0.
  EXPECT_FALSE(view.time());
  EXPECT_FALSE(view.playing());
  EXPECT_FALSE(view.advance(t0 + 1s));
  EXPECT_FALSE(view.replayAt(1));
  EXPECT_EQ(view.duration(), 0);
  EXPECT_EQ(view.readoutLines(), (std::vector<std::string>{"3D view", "No throw flown yet"}));
  // The scene keeps the size of the view even with nothing flown, so a front-end still gets a list
  // it can paint.
  const DrawList list = view.scene();
  EXPECT_EQ(list.width, kWidth);
  EXPECT_EQ(list.height, kHeight);
}

TEST(StudyControllerCamera, ThePresetsFrameAfreshAndTheProgramsViewStandsBackForTheNewSpan) {
  // What the camera must be after each preset number: 0 looks down from the top, 1 from the front,
  // 2 from the side, and 3 is the program's view. Only the last has a distance, which is what
  // makes a view a perspective one.
  struct Case {
    int index;
    double elevation, azimuth;
    bool perspective;
  };
  for (const Case& c : {Case{0, 90, 0, false}, Case{1, 0, 0, false}, Case{2, 0, 90, false}, Case{3, 30, 0, true}}) {
    SCOPED_TRACE(c.index);
    StudyController view = openView();
    // The camera is turned and zoomed in first, so that a preset which kept the old angles or span
    // would fail the checks below.
    view.orbitBy(40, 25);
    view.zoomBy(50);
    const double zoomedIn = view.camera().viewMetres;
    view.preset(c.index);
    EXPECT_EQ(view.camera().elevation, c.elevation);
    EXPECT_EQ(view.camera().azimuth, c.azimuth);
    ASSERT_EQ(view.camera().distance.has_value(), c.perspective);
    // Zooming by 50 leaves a small part of the opening span in view, so framing the whole flight
    // again must widen it many times over. The factor of 10 leaves room for the flight's different
    // extent from each side.
    EXPECT_GT(view.camera().viewMetres, 10 * zoomedIn) << "framed afresh: the whole flight shows";
    // From as far back as the opening view stands for its span, not the zoomed-in one's.
    if (c.perspective) {
      EXPECT_DOUBLE_EQ(*view.camera().distance, 2.5 * view.camera().viewMetres);
    }
  }
  // Numbers past the four do nothing.
  StudyController view = openView();
  view.preset(1);
  const StudyCamera front = view.camera();
  for (int index : {-1, 4, 99}) view.preset(index);
  EXPECT_TRUE(sameCamera(view.camera(), front));
}

TEST(StudyControllerCamera, MovesThatAreNotNumbersLeaveTheCameraAndResetGivesBackTheOpeningView) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  StudyController view = openView();
  const StudyCamera opening = view.camera();
  // Each argument is spoiled on its own, with a plain number in the other, so a check of just one
  // of the two would show.
  view.orbitBy(nan, 0);
  view.orbitBy(0, inf);
  view.panBy(nan, 0);
  view.panBy(0, -inf);
  view.panByPixels(nan, 1);
  // Zooming divides the span by the factor, so zero and negative factors are refused along with
  // those that are not finite.
  for (double factor : {nan, inf, 0.0, -2.0}) view.zoomBy(factor);
  EXPECT_TRUE(sameCamera(view.camera(), opening));
  view.orbitBy(30, -10);
  view.panBy(0.2, 0.1);
  view.zoomBy(3);
  EXPECT_FALSE(sameCamera(view.camera(), opening));
  view.reset();
  EXPECT_TRUE(sameCamera(view.camera(), opening));
}

TEST(StudyControllerCamera, APanByPixelsKeepsWhatIsUnderThePointerUnderIt) {
  StudyController view = openView();
  // The top view has no perspective, so a pan shifts every point by the same number of pixels,
  // whatever its depth.
  view.preset(CameraPreset::Top);
  const Position landing{defaultFlight().summary.landing->x, defaultFlight().summary.landing->y, 0};
  double x0, y0, x1, y1;
  Projection(view.camera(), kWidth, kHeight).project(landing, x0, y0);
  view.panByPixels(37, -21);
  // A second Projection is built because the camera has moved since the first.
  Projection(view.camera(), kWidth, kHeight).project(landing, x1, y1);
  EXPECT_NEAR(x1 - x0, 37, 1e-9);
  EXPECT_NEAR(y1 - y0, -21, 1e-9);
}

TEST(StudyControllerThrows, TheLegendsLinesHideTheCurrentThrowFirstAndTheScenesLeaveThemOut) {
  StudyController view = openView();
  const auto hidden = [&view] {
    std::vector<bool> h;
    for (const StudyThrows::Entry& e : view.throws().entries()) h.push_back(e.hidden);
    return h;
  };
  view.toggleHidden(0);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true}));
  view.toggleHidden(1);
  view.toggleHidden(2);  // no third throw
  EXPECT_EQ(hidden(), (std::vector<bool>{true, true}));
  view.toggleHidden(0);
  EXPECT_EQ(hidden(), (std::vector<bool>{true, false}));
  // Entry 0 is hidden and entry 1 shown at this point, so a path in the scene may only belong to
  // flight 1.
  for (const DrawItem& item : view.scene().items) {
    if (const auto* line = std::get_if<Polyline>(&item); line && line->kind == DrawKind::Path) {
      EXPECT_EQ(line->flight, 1);
    }
  }
  EXPECT_EQ(studyViewAngle(view.throws(), 60), FlightParameters{}.viewAngle.toDouble());
  EXPECT_EQ(studyViewAngle(StudyThrows{}, 60), 60) << "without a throw, the menu's";
}

// A view opened while a throw flies shows it as far as it has flown, with
// its summary so far; once it ends it is one of the finished throws.
TEST(StudyControllerThrows, TheRecorderShowsTheThrowInTheAirAsTheCurrentOne) {
  StudyRecorder recorder;
  const StudyFlight& landed = defaultFlight();
  {
    FlightReadout readout(landed.parameters, PlotMode::Perspective, landed.states[0]);
    recorder.take(readout.report());
    // Starts at 1 because the launch, state 0, was already given to the readout when it was made.
    for (std::size_t i = 1; i < landed.states.size(); ++i) recorder.take(readout.reached(landed.states[i]));
  }
  const StudyFlight slower = flyStudyFlight(throwOf(20, 15, 10, 7));
  FlightReadout readout(slower.parameters, PlotMode::Perspective, slower.states[0]);
  recorder.take(readout.report());
  // Five steps and no end: with the launch that makes the six states expected below, and the throw
  // stays in the air.
  for (std::size_t i = 1; i <= 5; ++i) recorder.take(readout.reached(slower.states[i]));
  // throws() holds finished throws only. shownThrows() adds the one in the air at the end, where
  // the current throw belongs.
  ASSERT_EQ(recorder.throws().entries().size(), 1U);
  const StudyThrows shown = recorder.shownThrows();
  ASSERT_EQ(shown.entries().size(), 2U);
  const StudyFlight& flying = shown.entries().back().flight;
  EXPECT_EQ(flying.parameters.velocity, Single(20));
  ASSERT_EQ(flying.states.size(), 6U);
  EXPECT_EQ(flying.states[5].x, slower.states[5].x);
  EXPECT_EQ(flying.summary.steps, readout.report().summary.steps);
  EXPECT_EQ(StudyController(shown, 30, kWidth, kHeight).time(), drawnDuration(flying)) << "held where the plot stood";

  // Kept in throws of the caller's own, the recorder's stay as they were.
  StudyThrows elsewhere;
  // Ends the throw in the air but files it in the list passed in, so the recorder's own list keeps
  // its one landed throw.
  recorder.take(readout.abandoned(), elsewhere);
  ASSERT_EQ(elsewhere.entries().size(), 1U);
  EXPECT_EQ(elsewhere.entries()[0].flight.states.size(), 6U);
  EXPECT_EQ(elsewhere.entries()[0].flight.summary.outcome, ThrowSummary::Outcome::Abandoned);
  EXPECT_EQ(recorder.throws().entries().size(), 1U);
  EXPECT_EQ(recorder.shownThrows().entries().size(), 1U) << "nothing in the air any more";
}

}  // namespace
}  // namespace boomerang
