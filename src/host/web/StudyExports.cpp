// The study view's calls for the page's script: the camera's moves, the
// throws shown, the replay's point and the draw list of a frame, flat, so
// that the script reads it straight out of the WebAssembly's memory.
//
// A frame is a run of 32-bit floats (pixels, colours from 0 to 1):
//   width, height, the background's r g b a, the number of items, then
//   each item after its tag:
//   1 a polyline:  kind, flight, width, n, n points (x y), m, m colours (r g b a)
//   2 a filled shape:  kind, flight, n, n points (x y), its colour (r g b a)
//   3 a text run:  kind, flight, x, y, anchor (0 start, 1 middle, 2 end),
//                  size, colour (r g b a), the number of its text
// and the texts, UTF-8, each ended by a zero byte, the first numbered 0.
// Kinds are DrawKind's order: path, shadow, grid, launch, touch-down,
// highest, closest-return, now, legend.
#include "host/web/StudyExports.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Readout.h"
#include "study/StudyController.h"
#include "study/StudyFlights.h"
#include "study/StudyScene.h"

namespace boomerang {

namespace {

StudyRecorder& recorder() {
  static StudyRecorder kept;
  return kept;
}

// The page's view of the session's throws: they are kept in it, so that a
// throw hidden stays hidden from one opening to the next. The page's script
// holds the replay's clock; the camera moves here.
StudyController& view() {
  static StudyController kept(StudyThrows{}, FlightParameters{}.viewAngle.toDouble(), 1600, 1200);
  return kept;
}

// The throws of the page's session, across the program's runs.
StudyThrows& sessionThrows() { return view().throws(); }

// The current throw's view angle, or the menu's first one before any throw.
StudyController& viewFromTheThrowsAngle() {
  StudyController& kept = view();
  kept.setViewAngle(studyViewAngle(kept.throws(), FlightParameters{}.viewAngle.toDouble()));
  return kept;
}

class FrameWriter {
 public:
  void write(const DrawList& list) {
    floats_.clear();
    texts_.clear();
    count_ = 0;
    put(list.width, list.height);
    colour(list.background);
    put(static_cast<double>(list.items.size()));
    for (const DrawItem& item : list.items) std::visit([this](const auto& i) { add(i); }, item);
  }

  const std::vector<float>& floats() const { return floats_; }
  const std::string& texts() const { return texts_; }

 private:
  template <typename... T>
  void put(T... values) {
    (floats_.push_back(static_cast<float>(values)), ...);
  }

  void colour(const Colour& c) { put(c.r, c.g, c.b, c.a); }

  void points(const std::vector<ViewPoint>& points) {
    put(static_cast<double>(points.size()));
    for (const ViewPoint& p : points) put(p.x, p.y);
  }

  void add(const Polyline& line) {
    put(1, static_cast<int>(line.kind), line.flight, line.width);
    points(line.points);
    put(static_cast<double>(line.colours.size()));
    for (const Colour& c : line.colours) colour(c);
  }

  void add(const FilledShape& shape) {
    put(2, static_cast<int>(shape.kind), shape.flight);
    points(shape.points);
    colour(shape.fill);
  }

  void add(const TextRun& run) {
    put(3, static_cast<int>(run.kind), run.flight, run.at.x, run.at.y, static_cast<int>(run.anchor), run.size);
    colour(run.colour);
    put(count_++);
    texts_ += run.text;
    texts_ += '\0';
  }

  std::vector<float> floats_;
  std::string texts_;
  int count_ = 0;
};

}  // namespace

void StudyObserver::flightReport(const FlightReport& report) {
  recorder().take(report, view().throws());
  next_.flightReport(report);
}

}  // namespace boomerang

extern "C" {

// The throws kept: how many.
int web_study_throws() { return static_cast<int>(boomerang::sessionThrows().entries().size()); }

// The throws for the legend, the oldest first, one a line: the colour
// (#rrggbb), a tab, 1 when hidden or 0, a tab, the launch values.
const char* web_study_legend() {
  static std::string text;
  text.clear();
  for (const auto& entry : boomerang::sessionThrows().entries()) {
    const boomerang::Colour c = boomerang::throwColour(entry.colour);
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", static_cast<unsigned>(std::lround(c.r * 255)),
                  static_cast<unsigned>(std::lround(c.g * 255)), static_cast<unsigned>(std::lround(c.b * 255)));
    text += colour;
    text += entry.hidden ? "\t1\t" : "\t0\t";
    text += boomerang::throwValuesText(entry.flight.parameters);
    text += '\n';
  }
  return text.c_str();
}

void web_study_hide(int index, int hidden) {
  auto& throws = boomerang::sessionThrows();
  if (index < 0 || static_cast<std::size_t>(index) >= throws.entries().size()) return;
  throws.setHidden(static_cast<std::size_t>(index), hidden != 0);
}

// The camera the view opens with at this size (device pixels): the
// program's view angle in perspective, framing every throw shown. Reset
// returns to it.
void web_study_reset(int width, int height) {
  auto& view = boomerang::viewFromTheThrowsAngle();
  view.resize(width, height);
  view.reset();
}

void web_study_orbit(double azimuthDegrees, double elevationDegrees) {
  boomerang::view().orbitBy(azimuthDegrees, elevationDegrees);
}

void web_study_zoom(double factor) { boomerang::view().zoomBy(factor); }

void web_study_pan(double right, double up) { boomerang::view().panBy(right, up); }

// 0 top, 1 front, 2 side, 3 the program's view angle in perspective; each
// frames the throws again.
void web_study_preset(int preset) { boomerang::viewFromTheThrowsAngle().preset(preset); }

// The view's steps for a key as every front-end has them: degrees of orbit,
// the share of the view's shorter side of a pan, the factor of a zoom.
const double* web_study_key_steps() {
  static const double steps[] = {boomerang::StudyController::kOrbitKeyDegrees,
                                 boomerang::StudyController::kPanKeyShare,
                                 boomerang::StudyController::kZoomKeyFactor};
  return steps;
}

// The current throw's replay: seconds from its launch to its drawn end.
double web_study_duration() { return boomerang::view().duration(); }

// Where the current throw is at `time`: time, height, speed, distance from
// the thrower, the step at or before it, and 1 when interpolated between
// that step and the next (else 0), as six doubles; null without a throw.
const double* web_study_replay(double time) {
  static double values[6];
  const std::optional<boomerang::ReplayPoint> point = boomerang::view().replayAt(time);
  if (!point) return nullptr;
  values[0] = point->time;
  values[1] = point->position.z;
  values[2] = point->speed;
  values[3] = point->fromThrower;
  values[4] = point->step;
  values[5] = point->interpolated ? 1 : 0;
  return values;
}

// The frame at this size (device pixels), with the replay's mark at `time`
// (none when it is not a number): the number of floats, their address, the
// texts' length in bytes and their address, as four 32-bit words.
const std::uint32_t* web_study_frame(int width, int height, double time) {
  static boomerang::FrameWriter writer;
  static std::uint32_t words[4];
  auto& view = boomerang::view();
  view.resize(width, height);
  boomerang::SceneRequest request = view.sceneRequest();
  // The page's script keeps the replay's time.
  request.time = std::isfinite(time) ? std::optional<double>(time) : std::nullopt;
  writer.write(boomerang::buildStudyScene(view.throws(), request));
  words[0] = static_cast<std::uint32_t>(writer.floats().size());
  words[1] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(writer.floats().data()));
  words[2] = static_cast<std::uint32_t>(writer.texts().size());
  words[3] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(writer.texts().data()));
  return words;
}

}  // extern "C"
