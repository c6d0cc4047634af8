// The study view's scene, built in one pass: grid and axes, shadows, the
// thrower, the paths (the farthest throw first, the current one last), the
// current throw's marks, the replay's mark and readout, the legend.
#include "study/StudyScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace boomerang {

std::string_view drawKindName(DrawKind kind) {
  switch (kind) {
    case DrawKind::Path: return "path";
    case DrawKind::Shadow: return "shadow";
    case DrawKind::Grid: return "grid";
    case DrawKind::Launch: return "launch";
    case DrawKind::TouchDown: return "touch-down";
    case DrawKind::Highest: return "highest";
    case DrawKind::ClosestReturn: return "closest-return";
    case DrawKind::Now: return "now";
    case DrawKind::Legend: return "legend";
  }
  // The switch covers the whole enum, so control gets here only with a value cast in from outside
  // it.
  return "path";
}

// An index out of range is clamped rather than wrapped: -1 gives the first colour and 9 the last
// of the eight.
Colour throwColour(int colour) {
  // The array takes its size from StudyThrows::kColours. Raising that count without adding rows
  // would leave the new entries at Colour's defaults, opaque black.
  static constexpr std::array<Colour, StudyThrows::kColours> kColours = {{
      {0.12, 0.47, 0.71, 1},  // blue
      {0.84, 0.15, 0.16, 1},  // red
      {0.17, 0.63, 0.17, 1},  // green
      {0.58, 0.40, 0.74, 1},  // purple
      {1.00, 0.50, 0.05, 1},  // orange
      {0.09, 0.75, 0.81, 1},  // cyan
      {0.55, 0.34, 0.29, 1},  // brown
      {0.89, 0.47, 0.76, 1},  // pink
  }};
  return kColours[static_cast<std::size_t>(std::clamp(colour, 0, StudyThrows::kColours - 1))];
}

namespace {

constexpr Colour kBackground{0.985, 0.985, 0.975, 1};
constexpr Colour kGridColour{0.80, 0.80, 0.78, 1};
constexpr Colour kAxisColour{0.45, 0.45, 0.43, 1};
constexpr Colour kInk{0.13, 0.13, 0.13, 1};
constexpr Colour kShadowColour{0.30, 0.30, 0.30, 0.30};
constexpr Colour kNowColour{0.05, 0.05, 0.05, 1};

// The scale of a path coloured by height or by time: from low to high.
Colour scaleColour(double f) {
  static constexpr std::array<Colour, 4> kStops = {{
      {0.17, 0.20, 0.62, 1},
      {0.10, 0.55, 0.70, 1},
      {0.55, 0.75, 0.25, 1},
      {0.95, 0.45, 0.10, 1},
  }};
  // NaN is replaced first because clamp would pass it through and the cast to an index below would
  // then be undefined. The range 0 to 1 is spread over the three gaps between stops: 0.5 becomes
  // 1.5, halfway from the second stop to the third.
  f = std::clamp(std::isnan(f) ? 0.0 : f, 0.0, 1.0) * (kStops.size() - 1);
  // Capped so that stop i + 1 exists: f = 1 gives 3.0, so i is 2 and t is 1, which lands exactly
  // on the last stop.
  const std::size_t i = std::min(static_cast<std::size_t>(f), kStops.size() - 2);
  const double t = f - static_cast<double>(i);
  const Colour& a = kStops[i];
  const Colour& b = kStops[i + 1];
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A line in the world with a value at each point (height, time), cut at
// the near plane and at a band around the view, into runs of view points.
struct ViewRun {
  std::vector<ViewPoint> points;
  // Parallel to points, index by index; path() turns these into colours along the run.
  std::vector<double> values;
};

// Turns a world line into pixel runs with bounded coordinates. It keeps a reference to the
// projection, which must outlive it.
class Clipper {
 public:
  // The band reaches one picture size beyond each edge, so a line's cut ends fall outside the
  // picture. At 1600 x 1200 it runs from -1600 to 3200 across and from -1200 to 2400 down.
  Clipper(const Projection& projection, int width, int height)
      : projection_(projection), x0_(-width), y0_(-height), x1_(2.0 * width), y1_(2.0 * height) {}

  // Each segment is cut in the world at the near plane, projected, then cut in pixels at the band;
  // what is left extends the last run or opens a new one. `values` needs an entry for each point
  // of `line`. An empty line gives no runs.
  std::vector<ViewRun> clip(const std::vector<Position>& line, const std::vector<double>& values) const {
    std::vector<ViewRun> runs;
    // A lone point has no segment for the loop below, so it is tested by itself and gives a run of
    // one point, which line() and path() skip.
    if (line.size() == 1) {
      if (projection_.visible(line[0])) {
        ViewPoint p = at(line[0]);
        if (inside(p)) runs.push_back({{p}, {values[0]}});
      }
      return runs;
    }
    bool open = false;  // the last run ends where the next segment starts
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      Position a = line[i], b = line[i + 1];
      double va = values[i], vb = values[i + 1];
      bool cutStart = false, cutEnd = false;
      // The near cut has to come before at(), since a perspective projection of a point at or
      // behind the camera gives no usable pixel position.
      if (projection_.perspective()) {
        const double near = projection_.nearDepth();
        const double da = projection_.depth(a), db = projection_.depth(b);
        // The segment vanishes whole, so the next one kept must not be joined to the run before
        // the gap.
        if (da < near && db < near) {
          open = false;
          continue;
        }
        if (da < near || db < near) {
          // The depths lie on either side of the near plane, so db - da is not zero. With near 1,
          // da 0.5 and db 3, t is 0.2. This relies on depth changing linearly along the segment.
          const double t = (near - da) / (db - da);
          const Position cut = summary::along(a, b, t);
          const double vcut = va + (vb - va) * t;
          if (da < near) {
            a = cut, va = vcut, cutStart = true;
          } else {
            b = cut, vb = vcut, cutEnd = true;
          }
        }
      }
      ViewPoint pa = at(a), pb = at(b);
      // Liang-Barsky against the band around the view.
      double t0 = 0, t1 = 1;
      const double dx = pb.x - pa.x, dy = pb.y - pa.y;
      // In each pair p is the movement towards an edge over the whole segment and q the room left
      // to that edge at its start; the part with p * t <= q is inside.
      const std::array<std::pair<double, double>, 4> edges = {
          {{-dx, pa.x - x0_}, {dx, x1_ - pa.x}, {-dy, pa.y - y0_}, {dy, y1_ - pa.y}}};
      bool outside = false;
      for (const auto& [p, q] : edges) {
        // The segment runs parallel to this edge, so it is wholly on one side, and q / p must not
        // be formed.
        if (p == 0) {
          if (q < 0) outside = true;
        } else {
          const double r = q / p;
          // A negative p means entering, which can only raise t0; a positive p means leaving,
          // which can only lower t1. With the left edge at -1600 and x going from -2600 to -600, p
          // is -2000, q is -1000 and t0 becomes 0.5, which is x = -1600.
          if (p < 0) t0 = std::max(t0, r);
          else t1 = std::min(t1, r);
        }
      }
      if (outside || t0 > t1) {
        open = false;
        continue;
      }
      // A cut at the start means the previous run, even if open, does not end at this point; a cut
      // at the end closes the run below.
      if (t0 > 0) cutStart = true;
      if (t1 < 1) cutEnd = true;
      const ViewPoint qa{pa.x + dx * t0, pa.y + dy * t0};
      const ViewPoint qb{pa.x + dx * t1, pa.y + dy * t1};
      const double wa = va + (vb - va) * t0, wb = va + (vb - va) * t1;
      // When the run goes on, its last point is already this segment's start, so just the end
      // point is added; otherwise the start opens a new run. A run therefore has no repeated
      // joints.
      if (!open || cutStart) runs.push_back({{qa}, {wa}});
      runs.back().points.push_back(qb);
      runs.back().values.push_back(wb);
      open = !cutEnd;
    }
    return runs;
  }

  // Does not test the near plane: callers cut the line or ask projection_.visible first.
  ViewPoint at(const Position& p) const {
    ViewPoint v;
    projection_.project(p, v.x, v.y);
    return v;
  }

  // Tests the wide band, not the picture, so a mark just past the picture's edge still counts and
  // can show in part.
  bool inside(const ViewPoint& p) const { return p.x >= x0_ && p.x <= x1_ && p.y >= y0_ && p.y <= y1_; }

 private:
  const Projection& projection_;
  double x0_, y0_, x1_, y1_;
};

// Angles run anticlockwise as seen, the sine being subtracted because y points down; a turn of pi
// / 2 puts the first corner at the top. The first corner is not repeated at the end, as
// FilledShape closes its outline.
std::vector<ViewPoint> ring(ViewPoint centre, double radius, int corners, double turn = 0) {
  std::vector<ViewPoint> points;
  for (int i = 0; i < corners; ++i) {
    const double a = turn + 2 * std::numbers::pi * i / corners;
    points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
  }
  return points;
}

// The grid's spacing: the first of 1, 2, 5 times a power of ten that keeps
// the lines across the span to about a dozen.
double gridSpacing(double span) {
  double spacing = 0.5;  // then 1, 2, 5, 10, 20, 50, ...
  // The factors 2, 2, 2.5 repeat, giving 1, 2, 5, 10. For a span of 40 the quotients are 80, 40,
  // 20 and then 8, so the spacing is 5. The bound on k ends the loop for an infinite span, and a
  // span of zero keeps 0.5.
  for (int k = 0; span / spacing > 12 && k < 60; ++k) spacing *= k % 3 == 2 ? 2.5 : 2;
  return spacing;
}

// The text of a number of metres for the grid: "0.5 m", "2 m".
std::string gridMetres(double metres) {
  const double whole = std::round(metres);
  // The tolerance lets a spacing that is whole but for rounding error print without decimals.
  if (std::abs(metres - whole) < 1e-9) return std::to_string(static_cast<long long>(whole)) + " m";
  return metresText(metres);
}

// Builds one list and is then spent, since build() moves list_ out. The drawing methods append to
// list_, so the order of their calls is the painting order.
class SceneBuilder {
 public:
  SceneBuilder(const StudyThrows& throws, const SceneRequest& request)
      : throws_(throws),
        request_(request),
        projection_(request.camera, request.width, request.height),
        clipper_(projection_, request.width, request.height) {
    const double shorter = std::min(request.width, request.height);
    // Text and lines grow with the shorter side: at 1600 x 1200 the font is about 21.8 pixels and
    // the line about 2.7. The lower limits keep small pictures legible.
    fontSize_ = std::max(11.0, shorter / 55);
    lineWidth_ = std::max(1.5, shorter / 450);
    list_.width = request.width;
    list_.height = request.height;
    list_.background = kBackground;
  }

  DrawList build() {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < throws_.entries().size(); ++i) {
      if (!throws_.entries()[i].hidden) shown.push_back(i);
    }
    colours_ = request_.colours;
    // Must be settled before path(), marks() and legend(), which all read colours_. Hidden throws
    // do not count, so one shown among several is still coloured by height.
    if (colours_ == PathColours::Auto) colours_ = shown.size() <= 1 ? PathColours::Height : PathColours::Throw;
    grid();
    // The farthest throw first, the current one (the last) on top.
    const std::size_t current = throws_.entries().empty() ? 0 : throws_.entries().size() - 1;
    std::vector<std::pair<double, std::size_t>> order;
    // The lowest possible key puts the current throw last in the descending sort, however far away
    // it is.
    for (const std::size_t i : shown) order.emplace_back(i == current ? -std::numeric_limits<double>::max() : meanDepth(i), i);
    // Stable, so that throws at equal mean depth keep their session order and the same request
    // gives the same list.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Shadows, paths and marks go in separate passes so that no throw's shadow covers another's
    // path and no path covers a mark.
    for (const auto& [depth, i] : order) shadow(i);
    launch();
    for (const auto& [depth, i] : order) path(i);
    for (const auto& [depth, i] : order) marks(i, i == current);
    // now() reads request_.time without a check of its own, so this test has to stay in front of
    // it.
    if (request_.time && !throws_.empty() && !throws_.entries()[current].hidden) now(current);
    legend();
    // A member is not moved implicitly on return; without the move the whole list would be copied.
    return std::move(list_);
  }

 private:
  const StudyFlight& flightOf(std::size_t i) const { return throws_.entries()[i].flight; }

  double meanDepth(std::size_t i) const {
    const std::vector<Position> path = drawnPath(flightOf(i));
    double sum = 0;
    for (const Position& p : path) sum += projection_.depth(p);
    return path.empty() ? 0 : sum / static_cast<double>(path.size());
  }

  void line(DrawKind kind, const std::vector<Position>& points, Colour colour, double width, int flight = -1) {
    // The clipper wants a value for each point, but a line of one colour has no use for them, so
    // zeros are passed. A line cut in the middle becomes several polylines of the same kind and
    // flight.
    for (ViewRun& run : clipper_.clip(points, std::vector<double>(points.size(), 0))) {
      if (run.points.size() < 2) continue;
      list_.items.push_back(Polyline{kind, std::move(run.points), {colour}, width, flight});
    }
  }

  void text(DrawKind kind, ViewPoint at, TextRun::Anchor anchor, std::string s, Colour colour, int flight = -1,
            double size = 0) {
    list_.items.push_back(TextRun{kind, at, anchor, std::move(s), size > 0 ? size : fontSize_, colour, flight});
  }

  void shape(DrawKind kind, std::vector<ViewPoint> points, Colour fill, int flight = -1) {
    list_.items.push_back(FilledShape{kind, std::move(points), fill, flight});
  }

  // Visibility is tested before projecting. Use v only when the result is true: it may be left
  // untouched or hold a point outside the band.
  bool onView(const Position& p, ViewPoint& v) const {
    if (!projection_.visible(p)) return false;
    v = clipper_.at(p);
    return clipper_.inside(v);
  }

  void grid() {
    const std::vector<Position> points = framedPoints(throws_);
    // Beyond this return there is at least one throw, which the call to back() below depends on.
    if (points.empty()) return;
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (const Position& p : points) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double spacing = gridSpacing(std::max(x1 - x0, y1 - y0));
    // Snapped outwards to whole multiples of the spacing, plus one cell of margin. For x from 0 to
    // 33 with spacing 5 the grid runs from -5 to 40, which is 9 columns and 10 lines.
    x0 = (std::floor(x0 / spacing) - 1) * spacing, x1 = (std::ceil(x1 / spacing) + 1) * spacing;
    y0 = (std::floor(y0 / spacing) - 1) * spacing, y1 = (std::ceil(y1 / spacing) + 1) * spacing;
    const double width = std::max(1.0, lineWidth_ / 3);
    // Rounded, not truncated, as the quotient may fall just under a whole number and lose the last
    // line.
    const int columns = static_cast<int>(std::lround((x1 - x0) / spacing));
    const int rows = static_cast<int>(std::lround((y1 - y0) / spacing));
    for (int i = 0; i <= columns; ++i) {
      const double x = x0 + i * spacing;
      line(DrawKind::Grid, {{x, y0, 0}, {x, y1, 0}}, kGridColour, width);
    }
    for (int j = 0; j <= rows; ++j) {
      const double y = y0 + j * spacing;
      line(DrawKind::Grid, {{x0, y, 0}, {x1, y, 0}}, kGridColour, width);
    }
    // The axes from below the launch point, named in words where they show.
    const std::vector<FlightState>& states = throws_.entries().back().flight.states;
    Position foot = states.empty() ? Position{} : statePosition(states.front());
    foot.z = 0;
    const double length = 2 * spacing;
    const std::array<std::pair<Position, const char*>, 3> axes = {{{{length, 0, 0}, "along the throw"},
                                                                   {{0, length, 0}, "across"},
                                                                   {{0, 0, length}, "up"}}};
    for (const auto& [direction, name] : axes) {
      const Position end{foot.x + direction.x, foot.y + direction.y, foot.z + direction.z};
      line(DrawKind::Grid, {foot, end}, kAxisColour, width * 1.5);
      ViewPoint a, b;
      // The axis line itself is clipped and may show in part, but its name needs both ends to give
      // a direction.
      if (!onView(foot, a) || !onView(end, b)) continue;
      const double dx = b.x - a.x, dy = b.y - a.y, length2 = std::hypot(dx, dy);
      // This also keeps the division by length2 below away from zero.
      if (length2 < fontSize_) continue;  // seen end on
      const double gap = fontSize_ * 0.5 / length2;
      // The name sits half a font size beyond the axis end. Its anchor follows the axis's slant on
      // screen, so that the text runs away from the line, and is centred when the axis is near
      // vertical.
      text(DrawKind::Grid, {b.x + dx * gap, b.y + dy * gap + fontSize_ * 0.35},
           dx < -0.3 * length2 ? TextRun::Anchor::End : dx > 0.3 * length2 ? TextRun::Anchor::Start : TextRun::Anchor::Middle,
           name, kAxisColour, -1, fontSize_ * 0.85);
    }
    text(DrawKind::Grid, {fontSize_, list_.height - fontSize_}, TextRun::Anchor::Start,
         "grid " + gridMetres(spacing) + (projection_.perspective() ? ", perspective" : ", orthographic"), kAxisColour,
         -1, fontSize_ * 0.85);
  }

  void shadow(std::size_t i) {
    std::vector<Position> path = drawnPath(flightOf(i));
    // Dropping the height before projecting gives the shadow straight below the path, with the
    // perspective of the ground.
    for (Position& p : path) p.z = 0;
    line(DrawKind::Shadow, path, kShadowColour, lineWidth_, static_cast<int>(i));
  }

  void launch() {
    // Taken from the current throw even when it is hidden, so the thrower stays in the scene.
    if (throws_.empty() || throws_.entries().back().flight.states.empty()) return;
    const Position hand = statePosition(throws_.entries().back().flight.states.front());
    const Position foot{hand.x, hand.y, 0};
    line(DrawKind::Launch, {foot, hand}, kInk, lineWidth_ * 1.2);
    ViewPoint v;
    if (!onView(hand, v)) return;
    shape(DrawKind::Launch, ring(v, lineWidth_ * 2.2, 16), kInk);
    text(DrawKind::Launch, {v.x - fontSize_ * 0.6, v.y + fontSize_ * 0.35}, TextRun::Anchor::End, "thrower", kInk);
  }

  void path(std::size_t i) {
    const StudyThrows::Entry& entry = throws_.entries()[i];
    const std::vector<Position> points = drawnPath(entry.flight);
    if (points.size() < 2) return;
    std::vector<double> values(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      // Point k is taken to be k steps into the flight. The cap stops the last point from passing
      // the drawn duration when the flight ends between steps.
      values[k] = colours_ == PathColours::Time ? std::min(k * kStepSeconds, drawnDuration(entry.flight)) : points[k].z;
    }
    // The top of the scale is this throw's own greatest height or duration. If it is not above
    // zero, the division below is skipped and the whole path takes the lowest colour.
    const double top = colours_ == PathColours::Time ? drawnDuration(entry.flight) : entry.flight.summary.maxHeight;
    for (ViewRun& run : clipper_.clip(points, values)) {
      if (run.points.size() < 2) continue;
      // Colours start empty and are filled with either a single colour or one for each point, the
      // two forms Polyline accepts.
      Polyline polyline{DrawKind::Path, std::move(run.points), {}, lineWidth_, static_cast<int>(i)};
      if (colours_ == PathColours::Throw) {
        polyline.colours.push_back(throwColour(entry.colour));
      } else {
        for (const double v : run.values) polyline.colours.push_back(scaleColour(top > 0 ? v / top : 0));
      }
      list_.items.push_back(std::move(polyline));
    }
  }

  // `outline` makes the mark's shape from its centre and radius. A point off the view loses both
  // its shape and its label.
  void mark(DrawKind kind, const Position& p, std::vector<ViewPoint> (*outline)(ViewPoint, double), Colour colour,
            const std::string& label, int flight) {
    ViewPoint v;
    if (!onView(p, v)) return;
    shape(kind, outline(v, lineWidth_ * 2.6), colour, flight);
    if (label.empty()) return;
    // A label near the right edge goes to the mark's left.
    if (v.x > list_.width * 0.7) {
      text(kind, {v.x - fontSize_ * 0.7, v.y - fontSize_ * 0.5}, TextRun::Anchor::End, label, kInk, flight);
    } else {
      text(kind, {v.x + fontSize_ * 0.7, v.y - fontSize_ * 0.5}, TextRun::Anchor::Start, label, kInk, flight);
    }
  }

  // The factors bring the shapes to a similar area despite their few corners: for radius r about
  // 3.4 r² for the diamond and square, 2.9 r² for the triangle and 3.1 r² for the disc.
  static std::vector<ViewPoint> diamond(ViewPoint v, double r) { return ring(v, r * 1.3, 4, std::numbers::pi / 2); }
  static std::vector<ViewPoint> disc(ViewPoint v, double r) { return ring(v, r, 20); }
  static std::vector<ViewPoint> square(ViewPoint v, double r) { return ring(v, r * 1.3, 4, std::numbers::pi / 4); }
  static std::vector<ViewPoint> triangle(ViewPoint v, double r) { return ring(v, r * 1.5, 3, std::numbers::pi / 2); }

  void marks(std::size_t i, bool current) {
    const StudyThrows::Entry& entry = throws_.entries()[i];
    const StudyFlight& flight = entry.flight;
    if (flight.states.empty()) return;
    const ThrowSummary& s = flight.summary;
    const int index = static_cast<int>(i);
    // Under a height or time scale a throw has no colour of its own, so its marks are drawn in
    // ink.
    const Colour colour = colours_ == PathColours::Throw ? throwColour(entry.colour) : kInk;
    const std::vector<Position> path = drawnPath(flight);
    if (!current) {
      // An earlier throw: where it ended, without figures.
      mark(DrawKind::TouchDown, path.back(), square, colour, "", index);
      return;
    }
    // The time is turned into a path index by dividing by the step, rounded because the quotient
    // may come out just below a whole number, and capped at the last point.
    const std::size_t highest = std::min(static_cast<std::size_t>(std::lround(s.maxHeightTime / kStepSeconds)), path.size() - 1);
    mark(DrawKind::Highest, path[highest], diamond, colour,
         "highest " + metresText(s.maxHeight) + " at " + secondsText(s.maxHeightTime), index);
    if (s.closestReturn) {
      mark(DrawKind::ClosestReturn, replayAt(flight, s.closestReturn->time).position, disc, colour,
           "closest return " + metresText(s.closestReturn->distance) + " at " + secondsText(s.closestReturn->time), index);
    }
    std::string end;
    switch (s.outcome) {
      case ThrowSummary::Outcome::Landed:
        // Without a landing record the text falls back on the flight time and leaves out the
        // distance.
        end = s.landing ? "touch-down " + metresText(s.landing->distance) + " away at " + secondsText(s.landing->time)
                        : "landed at " + secondsText(s.flightTime);
        break;
      case ThrowSummary::Outcome::Failed:
        end = "stopped at " + secondsText(s.flightTime) + " by " +
              std::string(faultInPlainWords(s.fault.value_or(FaultKind::IllegalFunctionCall)));
        break;
      case ThrowSummary::Outcome::Abandoned: end = "abandoned at " + secondsText(s.flightTime); break;
      case ThrowSummary::Outcome::Unfinished: end = "still in the air at " + secondsText(s.flightTime); break;
    }
    // The end mark has the TouchDown kind for every outcome; the shape tells them apart, a square
    // for a landing and a triangle for the rest.
    mark(DrawKind::TouchDown, path.back(), s.outcome == ThrowSummary::Outcome::Landed ? square : triangle, colour, end,
         index);
  }

  void now(std::size_t i) {
    const ReplayPoint point = replayAt(flightOf(i), *request_.time);
    const int index = static_cast<int>(i);
    line(DrawKind::Now, {{point.position.x, point.position.y, 0}, point.position}, kNowColour, lineWidth_ / 2, index);
    ViewPoint v;
    if (onView(point.position, v)) {
      shape(DrawKind::Now, ring(v, lineWidth_ * 3.2, 24), kNowColour, index);
      // A smaller disc in the background colour over the dark one leaves a ring, told apart from
      // the filled marks.
      shape(DrawKind::Now, ring(v, lineWidth_ * 1.6, 24), kBackground, index);
    }
    // Written even when the mark is out of view, and placed one line above the grid note in the
    // same corner.
    text(DrawKind::Now, {fontSize_, list_.height - fontSize_ * 2.4}, TextRun::Anchor::Start, replayText(point),
         kNowColour, index);
  }

  void legend() {
    if (throws_.empty()) return;
    const double size = fontSize_;
    const double lineHeight = size * 1.5;
    const double left = size, top = size;
    std::vector<std::string> lines;
    std::vector<std::size_t> entryOf;
    // The current throw first, then the earlier ones, the latest first.
    for (std::size_t k = throws_.entries().size(); k-- > 0;) {
      const StudyThrows::Entry& e = throws_.entries()[k];
      std::string line = throwValuesText(e.flight.parameters);
      if (k + 1 == throws_.entries().size()) line += " (this throw)";
      if (e.hidden) line += " (hidden)";
      lines.push_back(std::move(line));
      // Rows run opposite to the session's order, so each row remembers its entry for the colour
      // and flight index used below.
      entryOf.push_back(k);
    }
    std::string scale;
    if (colours_ == PathColours::Height) {
      scale = "colour: height, 0.0 m to " + metresText(throws_.entries().back().flight.summary.maxHeight);
    } else if (colours_ == PathColours::Time) {
      scale = "colour: time, 0.0 s to " + secondsText(drawnDuration(throws_.entries().back().flight));
    }
    std::size_t longest = scale.size();
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    // The width is an estimate from the character count at 0.52 of the font size each, as no font
    // is measured here. With size 20 and 30 characters it is 44 + 312 = 356 pixels.
    const double boxWidth = size * 2.2 + static_cast<double>(longest) * size * 0.52;
    const double boxHeight = lineHeight * static_cast<double>(lines.size() + (scale.empty() ? 0 : 1)) + size * 0.6;
    // Added ahead of the rows so that they are painted on top of it.
    shape(DrawKind::Legend,
          {{left - size * 0.5, top - size * 0.3},
           {left - size * 0.5 + boxWidth, top - size * 0.3},
           {left - size * 0.5 + boxWidth, top - size * 0.3 + boxHeight},
           {left - size * 0.5, top - size * 0.3 + boxHeight}},
          {1, 1, 1, 0.85});
    double y = top;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const StudyThrows::Entry& e = throws_.entries()[entryOf[n]];
      Colour swatch = throwColour(e.colour);
      // With a colour scale no single colour stands for a throw, so the swatch shows the middle of
      // the scale.
      if (colours_ != PathColours::Throw) swatch = scaleColour(0.5);
      if (e.hidden) swatch.a = 0.3;
      const int index = static_cast<int>(entryOf[n]);
      shape(DrawKind::Legend,
            {{left, y + size * 0.15}, {left + size, y + size * 0.15}, {left + size, y + size * 1.05}, {left, y + size * 1.05}},
            swatch, index);
      text(DrawKind::Legend, {left + size * 1.5, y + size * 0.95}, TextRun::Anchor::Start, lines[n],
           e.hidden ? Colour{0.55, 0.55, 0.55, 1} : kInk, index);
      y += lineHeight;
    }
    if (!scale.empty()) {
      std::vector<ViewPoint> bar;
      std::vector<Colour> colours;
      // Nine points spaced an eighth of the font size apart make the bar as wide as a swatch,
      // coloured from the low end to the high end.
      for (int k = 0; k <= 8; ++k) {
        bar.push_back({left + size * 0.125 * k, y + size * 0.6});
        colours.push_back(scaleColour(k / 8.0));
      }
      list_.items.push_back(Polyline{DrawKind::Legend, std::move(bar), std::move(colours), size * 0.6, -1});
      text(DrawKind::Legend, {left + size * 1.5, y + size * 0.95}, TextRun::Anchor::Start, scale, kInk);
    }
  }

  const StudyThrows& throws_;
  const SceneRequest& request_;
  // Must stay declared before clipper_, which is constructed from it and refers to it; copying the
  // builder would leave the copy's clipper referring to the original's projection.
  Projection projection_;
  Clipper clipper_;
  // A starting value only; build() sets it from the request and resolves Auto.
  PathColours colours_ = PathColours::Height;
  double fontSize_ = 12;
  double lineWidth_ = 2;
  DrawList list_;
};

}  // namespace

// grid() takes its extent from these points. Hidden throws add nothing, apart from the launch
// point below.
std::vector<Position> framedPoints(const StudyThrows& throws) {
  std::vector<Position> points;
  for (const StudyThrows::Entry& e : throws.entries()) {
    if (e.hidden) continue;
    for (const Position& p : drawnPath(e.flight)) {
      points.push_back(p);
      points.push_back({p.x, p.y, 0});
    }
  }
  // The current throw's launch foot is added even if that throw is hidden, matching launch(),
  // which draws the thrower then too. With no throws, or with nothing shown and no states, the
  // result is empty.
  if (!throws.empty() && !throws.entries().back().flight.states.empty()) {
    const Position launch = statePosition(throws.entries().back().flight.states.front());
    points.push_back({launch.x, launch.y, 0});
  }
  return points;
}

// The builder refers to both arguments without copying them, which is sound because it lives only
// for this call and the returned list owns its items.
DrawList buildStudyScene(const StudyThrows& throws, const SceneRequest& request) {
  return SceneBuilder(throws, request).build();
}

}  // namespace boomerang
