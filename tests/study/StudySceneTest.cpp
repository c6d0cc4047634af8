// The study view's scene: flights kept from a session's reports, replay
// between states, the last throws, the camera, and the draw list itself
// (its kinds, clipping, order and layout; two golden lists as text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Readout.h"
#include "flight/FlightStep.h"
#include "study/DrawListText.h"
#include "study/StudyCamera.h"
#include "study/StudyFlights.h"
#include "study/StudyScene.h"
#include "support/Throws.h"
#include "support/WholeFile.h"

namespace boomerang {
namespace {

using testing::throwOf;

// Flown on the first call and then shared by the tests of this file, which only read it.
const StudyFlight& defaultFlight() {
  static const StudyFlight flight = flyStudyFlight(FlightParameters{});
  return flight;
}

// Throws are added in the order given, so the last parameters in the list make the current throw.
// Two entries that describe the same throw would end up as one.
StudyThrows throwsOf(const std::vector<FlightParameters>& list) {
  StudyThrows throws;
  for (const FlightParameters& p : list) throws.add(flyStudyFlight(p));
  return throws;
}

// Collects the items of one type and one kind in the order of the list, which is the order they
// are painted in, so back() is the topmost. The pointers lead into the list itself: it must
// outlive them and not change meanwhile.
template <typename T>
std::vector<const T*> itemsOf(const DrawList& list, DrawKind kind) {
  std::vector<const T*> found;
  for (const DrawItem& item : list.items) {
    if (const T* t = std::get_if<T>(&item); t != nullptr && t->kind == kind) found.push_back(t);
  }
  return found;
}

// The angles are set before frame() is called, because how much room the points need depends on
// the direction they are seen from. The camera is given no distance here, so these views are
// without perspective.
SceneRequest framed(const StudyThrows& throws, double azimuth, double elevation, int width = 800, int height = 600) {
  SceneRequest request;
  request.width = width;
  request.height = height;
  request.camera.azimuth = azimuth;
  request.camera.elevation = elevation;
  frame(request.camera, framedPoints(throws), width, height);
  return request;
}

TEST(StudyReplay, StatesExactlyAtTheirStepsAndInterpolatedBetween) {
  const StudyFlight& f = defaultFlight();
  // The counts and step numbers in these tests rest on this size: steps are 0.1 s apart, so state
  // 30 is at 3.0 s and the last one, 74, at 7.4 s.
  ASSERT_EQ(f.states.size(), 75U);  // the launch and 74 steps
  const ReplayPoint at30 = replayAt(f, 3.0);
  EXPECT_FALSE(at30.interpolated);
  EXPECT_EQ(at30.step, 30);
  EXPECT_EQ(at30.position.x, f.states[30].x.toDouble());
  EXPECT_EQ(at30.speed, f.states[30].speed.toDouble());

  // 3.025 s is a quarter of the way from step 30 at 3.0 s to step 31 at 3.1 s, hence the weights
  // 0.75 and 0.25 below. The step reported is the one before the moment.
  const ReplayPoint mid = replayAt(f, 3.025);
  EXPECT_TRUE(mid.interpolated);
  EXPECT_EQ(mid.step, 30);
  const double x = f.states[30].x.toDouble() * 0.75 + f.states[31].x.toDouble() * 0.25;
  const double z = f.states[30].z.toDouble() * 0.75 + f.states[31].z.toDouble() * 0.25;
  const double v = f.states[30].speed.toDouble() * 0.75 + f.states[31].speed.toDouble() * 0.25;
  EXPECT_NEAR(mid.position.x, x, 1e-9);
  EXPECT_NEAR(mid.position.z, z, 1e-9);
  EXPECT_NEAR(mid.speed, v, 1e-9);
  // The thrower stands at x = 0, y = 2, and the distance is measured along the ground, without the
  // height.
  EXPECT_NEAR(mid.fromThrower, std::hypot(mid.position.x - 0, mid.position.y - 2), 1e-12);
  EXPECT_NE(replayText(mid).find("(between steps 30 and 31)"), std::string::npos) << replayText(mid);
  EXPECT_EQ(replayText(at30).rfind("3.0 s: height ", 0), 0U) << replayText(at30);
}

TEST(StudyReplay, EndsAtTheTouchDownAndHoldsTimeToTheFlight) {
  const StudyFlight& f = defaultFlight();
  ASSERT_TRUE(f.summary.landing);
  // The touch-down falls between steps 73 and 74. Its own time, a time after the last step and one
  // far beyond all lead to the same end point, at height 0.
  for (const double late : {f.summary.landing->time, 7.45, 100.0}) {
    const ReplayPoint end = replayAt(f, late);
    EXPECT_DOUBLE_EQ(end.time, f.summary.landing->time);
    EXPECT_NEAR(end.position.x, f.summary.landing->x, 1e-9);
    EXPECT_NEAR(end.position.z, 0, 1e-9);
  }
  // A time before the launch or one that is not a number gives the launch point. The controller's
  // replayAt differs here: it returns nothing for a value that is not a number.
  for (const double early : {-1.0, std::nan("")}) EXPECT_EQ(replayAt(f, early).position.x, 0);
  // Before the touch-down the last segment is cut, not a whole step long.
  const double start = 7.3;
  // Half way in time between step 73 and the touch-down. The height falls in a straight line from
  // that state's to 0, so half of it must be left. Interpolating towards state 74 over a full 0.1
  // s would give another height.
  const double t = (start + f.summary.landing->time) / 2;
  const ReplayPoint cut = replayAt(f, t);
  EXPECT_EQ(cut.step, 73);
  EXPECT_NEAR(cut.position.z, f.states[73].z.toDouble() / 2, 1e-9);
}

TEST(StudyThrowsTest, ATypedTwiceThrowAppearsOnceAsTheCurrentOne) {
  // The 32 m/s throw starts as entry 0 with colour 0, the 15.5 m/s one as entry 1 with colour 1.
  // Adding the first again moves it to the end, where the current throw belongs, and the other
  // slides down to entry 0.
  StudyThrows throws = throwsOf({throwOf(32, 15, 10, 7), throwOf(15.5F, 15, 10, 7)});
  FlightParameters again = throwOf(32, 15, 10, 7);
  again.viewAngle = 60;  // the view angle does not change the throw
  throws.add(flyStudyFlight(again));
  ASSERT_EQ(throws.entries().size(), 2U);
  EXPECT_EQ(throws.entries()[0].flight.parameters.velocity, Single(15.5F));
  // The entry takes the newly typed parameters, view angle included, and only the colour is
  // carried over from the old one.
  EXPECT_EQ(throws.entries()[1].flight.parameters.viewAngle, Single(60));
  EXPECT_EQ(throws.entries()[1].colour, 0) << "it keeps its colour";
  EXPECT_EQ(throws.entries()[0].colour, 1);
}

TEST(StudyThrowsTest, KeepsTheLastEightInDistinctColours) {
  StudyThrows throws;
  // Ten throws, 20 to 29 m/s, go in. The two oldest drop out, which leaves 22 to 29.
  for (int v = 20; v < 30; ++v) throws.add(flyStudyFlight(throwOf(static_cast<float>(v), 15, 10, 7)));
  ASSERT_EQ(throws.entries().size(), StudyThrows::kMostThrows);
  EXPECT_EQ(throws.entries().front().flight.parameters.velocity, Single(22));
  EXPECT_EQ(throws.entries().back().flight.parameters.velocity, Single(29));
  std::vector<int> colours;
  for (const auto& e : throws.entries()) colours.push_back(e.colour);
  // unique() finds only neighbours that are equal, so the colours are sorted first. If it returns
  // the end, no colour occurs twice.
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
}

// The reports as the flight run sends them, ended by landing, by a fault or
// by a key.
TEST(StudyRecorderTest, KeepsEveryStateTheRunReported) {
  StudyRecorder recorder;
  // Landed: every state, the launch first.
  {
    const StudyFlight& f = defaultFlight();
    // The readout receives the launch state here, so its first report already carries it and the
    // loop goes on from state 1.
    FlightReadout readout(f.parameters, PlotMode::Perspective, f.states[0]);
    recorder.take(readout.report());
    for (std::size_t i = 1; i < f.states.size(); ++i) recorder.take(readout.reached(f.states[i]));
  }
  // Abandoned after 3 steps: no state comes with the key.
  const FlightParameters slower = throwOf(20, 15, 10, 7);
  {
    const StudyFlight f = flyStudyFlight(slower);
    FlightReadout readout(slower, PlotMode::Perspective, f.states[0]);
    recorder.take(readout.report());
    // Three states reported after the launch make four in all. The abandoning report adds none, so
    // the flight kept still has four.
    for (std::size_t i = 1; i <= 3; ++i) recorder.take(readout.reached(f.states[i]));
    recorder.take(readout.abandoned());
  }
  const auto& entries = recorder.throws().entries();
  ASSERT_EQ(entries.size(), 2U);
  // Asserted before the loop, which indexes both flights by the same number.
  ASSERT_EQ(entries[0].flight.states.size(), defaultFlight().states.size());
  for (std::size_t i = 0; i < entries[0].flight.states.size(); ++i) {
    EXPECT_EQ(entries[0].flight.states[i].x, defaultFlight().states[i].x);
    EXPECT_EQ(entries[0].flight.states[i].z, defaultFlight().states[i].z);
  }
  EXPECT_EQ(entries[0].flight.summary.outcome, ThrowSummary::Outcome::Landed);
  EXPECT_EQ(entries[1].flight.states.size(), 4U);
  EXPECT_EQ(entries[1].flight.summary.outcome, ThrowSummary::Outcome::Abandoned);
}

TEST(StudyCameraTest, ThePresetsLookAsTheProgramsViews) {
  StudyCamera camera;
  // The target is the origin and so lies at the picture's centre, (50, 50). The span is set once
  // and holds for the three flat presets, which change only the angles and the distance.
  camera.target = {0, 0, 0};
  camera.viewMetres = 100;
  struct Case {
    CameraPreset preset;
    Position world;
    double right, up;  // pixels from the centre, up positive
  };
  // 100 m across 100 px: a metre a pixel.
  for (const Case& c : {Case{CameraPreset::Top, {3, 4, 5}, 3, 4}, Case{CameraPreset::Front, {3, 4, 5}, 3, 5},
                        Case{CameraPreset::Side, {3, 4, 5}, 4, 5}}) {
    applyPreset(camera, c.preset, 30);
    EXPECT_FALSE(camera.distance);
    const Projection projection(camera, 100, 100);
    double x, y;
    projection.project(c.world, x, y);
    EXPECT_NEAR(x - 50, c.right, 1e-9) << static_cast<int>(c.preset);
    // Pixel rows count downwards, so the height above the centre is 50 - y.
    EXPECT_NEAR(50 - y, c.up, 1e-9) << static_cast<int>(c.preset);
  }
  applyPreset(camera, CameraPreset::Program, 30);
  ASSERT_TRUE(camera.distance);
  EXPECT_EQ(camera.elevation, 30);
  // The program's view angle: up on the view is sin(e) y + cos(e) z.
  const CameraAxes axes = cameraAxes(camera);
  // At an elevation of 30 degrees the sine is 0.5 and the cosine is half the square root of 3.
  EXPECT_NEAR(axes.up.y, 0.5, 1e-12);
  EXPECT_NEAR(axes.up.z, std::sqrt(3) / 2, 1e-12);
}

TEST(StudyCameraTest, OrbitZoomAndPanMoveAsTold) {
  StudyCamera camera;
  camera.azimuth = 350;
  camera.elevation = 80;
  camera.viewMetres = 40;
  camera.distance = 100;
  // The azimuth wraps round: 350 + 20 = 370 becomes 10, and 20 back gives 350 again. The elevation
  // is held instead: 80 + 30 stops at 90, straight down, and 90 - 200 stops at -90.
  orbit(camera, 20, 30);
  EXPECT_NEAR(camera.azimuth, 10, 1e-12);
  EXPECT_EQ(camera.elevation, 90);
  orbit(camera, -20, -200);
  EXPECT_NEAR(camera.azimuth, 350, 1e-12);
  EXPECT_EQ(camera.elevation, -90);
  // The span and the viewer's distance shrink by the same factor, 40 to 20 and 100 to 50, so their
  // ratio of 2.5 and with it the strength of the perspective stay the same.
  zoom(camera, 2);
  EXPECT_EQ(camera.viewMetres, 20);
  EXPECT_EQ(*camera.distance, 50);
  // Zero, a negative factor and one that is not a number must not spoil the span, and dividing by
  // 1e300 must not bring it below 0.01 m. The comparison would also fail if the span itself
  // stopped being a number.
  for (const double bad : {0.0, -1.0, std::nan(""), 1e300}) {
    zoom(camera, bad);
    EXPECT_GE(camera.viewMetres, 0.01);
  }
  StudyCamera front;
  applyPreset(front, CameraPreset::Front, 30);
  front.viewMetres = 10;
  // A pan is given in fractions of the view's span. With 10 m across, 0.5 to the right moves the
  // target 5 m along x, and 0.1 down moves it 1 m down z, as the front view has z upwards.
  pan(front, 0.5, -0.1);
  EXPECT_NEAR(front.target.x, 5, 1e-12);
  EXPECT_NEAR(front.target.z, -1, 1e-12);
}

TEST(StudyCameraTest, FramingShowsEveryPointWithAMargin) {
  const StudyThrows throws = throwsOf({throwOf(32, 15, 10, 7), throwOf(50, 45, 45, 50)});
  const std::vector<Position> points = framedPoints(throws);
  for (const double azimuth : {0.0, 35.0, 200.0}) {
    for (const bool perspective : {false, true}) {
      StudyCamera camera;
      camera.azimuth = azimuth;
      camera.elevation = 25;
      if (perspective) camera.distance = 150;
      frame(camera, points, 400, 300);
      const Projection projection(camera, 400, 300);
      // The limits start far outside any pixel, the wrong way round, so the first point sets all
      // four.
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (const Position& p : points) {
        // In perspective a point can lie behind the viewer, where its projection means nothing, so
        // this is asserted before projecting it.
        ASSERT_TRUE(projection.visible(p));
        double x, y;
        projection.project(p, x, y);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
      const std::string where = "azimuth " + std::to_string(azimuth) + (perspective ? " perspective" : "");
      // The margins are a twentieth of each side: 20 of 400 pixels across and 15 of 300 down.
      EXPECT_GT(x0, 20) << where;
      EXPECT_LT(x1, 380) << where;
      EXPECT_GT(y0, 15) << where;
      EXPECT_LT(y1, 285) << where;
      // and fills the view along one side at least
      EXPECT_TRUE(x1 - x0 > 300 || y1 - y0 > 225) << where << ": " << x1 - x0 << " x " << y1 - y0;
    }
  }
}

TEST(StudySceneTest, ShowsEveryKindWithTheReadoutsFigures) {
  StudyThrows throws;
  throws.add(defaultFlight());
  SceneRequest request = framed(throws, 0, 30);
  // The moment asked for is what puts the mark of the Now kind and its replay text into the scene.
  request.time = 3.0;
  const DrawList list = buildStudyScene(throws, request);
  for (const DrawKind kind : {DrawKind::Path, DrawKind::Shadow, DrawKind::Grid, DrawKind::Launch, DrawKind::TouchDown,
                              DrawKind::Highest, DrawKind::ClosestReturn, DrawKind::Now, DrawKind::Legend}) {
    const bool any = std::any_of(list.items.begin(), list.items.end(), [&](const DrawItem& item) {
      // Every alternative of the variant has a kind, so one generic lambda serves lines, shapes
      // and texts alike.
      return std::visit([&](const auto& i) { return i.kind == kind; }, item);
    });
    EXPECT_TRUE(any) << drawKindName(kind);
  }
  std::vector<std::string> texts;
  for (const DrawItem& item : list.items) {
    if (const auto* t = std::get_if<TextRun>(&item)) texts.push_back(t->text);
  }
  // The default flight lands and has a closest return, so both optionals of the summary hold a
  // value and can be read below.
  const ThrowSummary& s = defaultFlight().summary;
  // The expected texts are built with metresText and secondsText, so the scene must round and word
  // its figures as the readout does.
  for (const std::string& expected :
       {"highest " + metresText(s.maxHeight) + " at " + secondsText(s.maxHeightTime),
        "closest return " + metresText(s.closestReturn->distance) + " at " + secondsText(s.closestReturn->time),
        "touch-down " + metresText(s.landing->distance) + " away at " + secondsText(s.landing->time),
        std::string("along the throw"), std::string("across"), std::string("up"),
        std::string("32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0 (this throw)"), replayText(replayAt(defaultFlight(), 3.0))}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  // Coloured by height: a colour for each point, and the scale in the legend.
  const auto paths = itemsOf<Polyline>(list, DrawKind::Path);
  ASSERT_EQ(paths.size(), 1U);
  EXPECT_EQ(paths[0]->colours.size(), paths[0]->points.size());
  // All 75 states appear as points, so in this view nothing is cut from the path.
  EXPECT_EQ(paths[0]->points.size(), defaultFlight().states.size());
}

TEST(StudySceneTest, EarlierThrowsBesideTheCurrentOneOnTop) {
  StudyThrows throws = throwsOf({throwOf(32, 15, 10, 7), throwOf(15.5F, 15, 10, 7), throwOf(40, 20, 10, 7)});
  // The index counts entries from the oldest, so this hides the 15.5 m/s throw. The legend below
  // runs the other way, from the current throw back, and keeps the hidden one's line with a note.
  throws.setHidden(1, true);
  const DrawList list = buildStudyScene(throws, framed(throws, 20, 30));
  const auto paths = itemsOf<Polyline>(list, DrawKind::Path);
  ASSERT_EQ(paths.size(), 2U) << "the hidden throw draws no path";
  EXPECT_EQ(paths.back()->flight, 2) << "the current throw is painted last";
  // An earlier throw has a single colour for its whole path, unlike the current one, which is
  // shaded by height.
  EXPECT_EQ(paths[0]->colours.size(), 1U);
  EXPECT_NE(paths[0]->colours[0].r, paths[1]->colours[0].r);
  std::vector<std::string> legend;
  for (const auto* t : itemsOf<TextRun>(list, DrawKind::Legend)) legend.push_back(t->text);
  EXPECT_EQ(legend, (std::vector<std::string>{"40 m/s, aim 20\u00b0, tilt 10\u00b0, lay-down 7\u00b0 (this throw)",
                                              "15.5 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0 (hidden)",
                                              "32 m/s, aim 15\u00b0, tilt 10\u00b0, lay-down 7\u00b0"}));
  // Only the current throw's marks carry figures.
  EXPECT_EQ(itemsOf<TextRun>(list, DrawKind::Highest).size(), 1U);
  // Two throws are shown, so there are two touch-down marks, while the text beside the highest
  // point appears once.
  EXPECT_EQ(itemsOf<FilledShape>(list, DrawKind::TouchDown).size(), 2U);
}

TEST(StudySceneTest, AFaultedFlightEndsInAMarkThatSaysSo) {
  // A throw at 0 m/s ends in a fault at the very start, hence the 0.0 s in the text below.
  StudyThrows throws = throwsOf({throwOf(0, 15, 10, 7)});
  // Asserted first, because the fault is read from an optional further down.
  ASSERT_EQ(throws.entries()[0].flight.summary.outcome, ThrowSummary::Outcome::Failed);
  const DrawList list = buildStudyScene(throws, framed(throws, 0, 30));
  const auto ends = itemsOf<TextRun>(list, DrawKind::TouchDown);
  ASSERT_EQ(ends.size(), 1U);
  EXPECT_EQ(ends[0]->text, "stopped at 0.0 s by " +
                               std::string(faultInPlainWords(*throws.entries()[0].flight.summary.fault)));
}

TEST(StudySceneTest, PerspectiveCutsThePathAtTheNearPlane) {
  StudyThrows throws;
  throws.add(defaultFlight());
  SceneRequest request;
  // The target is at x = 15 and the viewer stands 5 m from it, which puts the eye at x = 20, in
  // the midst of the throw. Part of the path is then behind it.
  request.camera.azimuth = 90;  // looking back along the throw from x = 20
  request.camera.elevation = 0;
  request.camera.target = {15, 2, 3};
  request.camera.viewMetres = 10;
  request.camera.distance = 5;
  const DrawList list = buildStudyScene(throws, request);
  const auto paths = itemsOf<Polyline>(list, DrawKind::Path);
  ASSERT_FALSE(paths.empty());
  // The cut can leave the path in several lines, so the points are summed over all of them.
  std::size_t points = 0;
  for (const auto* p : paths) {
    points += p->points.size();
    for (const ViewPoint& v : p->points) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
      // Points close to the viewer project far outside the picture. They may lie at most one
      // picture's width or height beyond its edges, which keeps the coordinates to a size that can
      // be drawn.
      EXPECT_TRUE(v.x >= -request.width && v.x <= 2 * request.width && v.y >= -request.height && v.y <= 2 * request.height);
    }
  }
  EXPECT_LT(points, defaultFlight().states.size()) << "the part behind the viewer is left out";
}

// The draw lists of two scenes, as text. BOOMERANG_UPDATE_GOLDEN=1 rewrites them.
TEST(StudySceneTest, GoldenDrawLists) {
  // The azimuth is used only by the views without perspective. The others take their camera from
  // openingCamera, which gets the elevation as its angle.
  struct Case {
    const char* file;
    std::vector<FlightParameters> throws;
    double azimuth, elevation;
    bool perspective;
    std::optional<double> time;
  };
  const std::vector<Case> cases = {
      {"default-top-at-3s.txt", {FlightParameters{}}, 0, 90, false, 3.0},
      {"two-throws-program-view.txt", {FlightParameters{}, throwOf(15.5F, 15, 10, 7)}, 0, 30, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const StudyThrows throws = throwsOf(c.throws);
    SceneRequest request;
    request.width = 640;
    request.height = 480;
    request.time = c.time;
    request.camera = c.perspective ? openingCamera(c.elevation, framedPoints(throws), 640, 480)
                                   : framed(throws, c.azimuth, c.elevation, 640, 480).camera;
    const std::string text = drawListText(buildStudyScene(throws, request));
    const std::filesystem::path path = std::filesystem::path(BOOMERANG_TEST_DATA) / c.file;
    const char* update = std::getenv("BOOMERANG_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      // The stream is a temporary, closed at the end of the statement, so the file is complete
      // before it is read back below. Binary mode keeps the line ends the same on every platform.
      std::ofstream(path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, testing::readWholeFile(path)) << c.file;
  }
}

TEST(DrawListSvgTest, EveryElementCarriesItsKindAndTextIsEscaped) {
  DrawList list;
  list.width = 20;
  list.height = 10;
  // Three points with a colour each, so the line is drawn in shades, segment by segment, besides
  // the polyline that carries all its points.
  list.items.push_back(Polyline{DrawKind::Path, {{1, 2}, {3, 4}, {5, 6}}, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}, 2, 0});
  list.items.push_back(FilledShape{DrawKind::Highest, {{0, 0}, {1, 0}, {1, 1}}, {0, 0, 0, 0.5}, 0});
  // The empty braces leave the colour at its default, which comes out as #000000. The text
  // contains each character that must be escaped here: <, & and the double quote.
  list.items.push_back(TextRun{DrawKind::Legend, {2, 3}, TextRun::Anchor::End, "a<b & \"c\"", 10, {}, -1});
  const std::string svg = drawListSvg(list);
  EXPECT_NE(svg.find("<polyline class=\"path\" data-flight=\"0\" points=\"1.00,2.00 3.00,4.00 5.00,6.00\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g class=\"path-shade\""), std::string::npos);
  // A segment takes the mean of its two ends: red (1, 0, 0) and green (0, 1, 0) give (0.5, 0.5,
  // 0). Half of 255 is 127.5, rounded up to 128, which is 80 in hexadecimal.
  EXPECT_NE(svg.find("stroke=\"#808000\""), std::string::npos) << "the first segment's colour, half way";
  EXPECT_NE(svg.find("<polygon class=\"highest\" data-flight=\"0\" points=\"0.00,0.00 1.00,0.00 1.00,1.00\" "
                     "fill=\"#000000\" fill-opacity=\"0.50\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("text-anchor=\"end\" fill=\"#000000\">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos)
      << svg;
}

}  // namespace
}  // namespace boomerang
