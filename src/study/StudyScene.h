// The study view's scene: the session's throws, a camera and a time turned
// into a draw list in the view's pixels (y down). Projection, clipping,
// depth order and layout are all done here, once, in double precision, from
// the states the flight run produced; a painter only paints the list, in
// its order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "study/StudyCamera.h"
#include "study/StudyFlights.h"

namespace boomerang {

enum class DrawKind { Path, Shadow, Grid, Launch, TouchDown, Highest, ClosestReturn, Now, Legend };

// "path", "shadow", "grid", "launch", "touch-down", "highest",
// "closest-return", "now", "legend".
std::string_view drawKindName(DrawKind kind);

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;  // 0 .. 1
};

struct ViewPoint {
  double x = 0, y = 0;  // pixels, y down
};

// An open line. One colour, or one for each point (a colour scale along
// the line: each segment goes from its first point's colour to its last's).
struct Polyline {
  DrawKind kind;
  std::vector<ViewPoint> points;
  std::vector<Colour> colours;
  double width = 1;
  int flight = -1;  // the throw's index in the session's throws, for a throw's items
};

// A closed outline, filled.
struct FilledShape {
  DrawKind kind;
  std::vector<ViewPoint> points;
  Colour fill;
  int flight = -1;
};

struct TextRun {
  enum class Anchor { Start, Middle, End };
  DrawKind kind;
  ViewPoint at;  // the baseline's start, middle or end
  Anchor anchor = Anchor::Start;
  std::string text;  // UTF-8
  double size = 12;  // pixels
  Colour colour;
  int flight = -1;
};

using DrawItem = std::variant<Polyline, FilledShape, TextRun>;

struct DrawList {
  int width = 0, height = 0;
  Colour background;
  std::vector<DrawItem> items;  // in painting order
};

enum class PathColours { Auto, Height, Time, Throw };

// Each side of a study view's picture, in pixels, from the least to the most
// that a caller may ask for.
inline constexpr int kStudySideLeast = 16;
inline constexpr int kStudySideMost = 8192;

struct SceneRequest {
  int width = 1600, height = 1200;
  StudyCamera camera;
  // The replay's moment, seconds: a `now` mark on the current throw and its
  // readout.
  std::optional<double> time;
  // Auto: by height with one throw shown, each throw in its colour with more.
  PathColours colours = PathColours::Auto;
};

// Every point that the scene of these throws frames: the shown paths, their
// shadows and the launch points on the ground.
std::vector<Position> framedPoints(const StudyThrows& throws);

DrawList buildStudyScene(const StudyThrows& throws, const SceneRequest& request);

// The colour of a throw (StudyThrows::Entry::colour).
Colour throwColour(int colour);

}  // namespace boomerang
