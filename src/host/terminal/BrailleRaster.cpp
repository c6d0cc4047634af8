// The braille raster of the study view.
#include "host/terminal/BrailleRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace boomerang {

namespace {

// The bit of the dot (x, y) in a braille pattern: the left column is dots
// 1, 2, 3 and 7, the right one 4, 5, 6 and 8.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kDotBits = {{{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> decode(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets the length: 0xC0 and up start two bytes, 0xE0 three, 0xF0 four. For
    // longer sequences the mask below keeps only the payload bits, so 0xC3 0xA9 gives 3, then 3 <<
    // 6 | 0x29 = 0xE9.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut short by the end of the text is read as one byte, which keeps the loop below
    // within the view.
    if (i + length > utf8.size()) length = 1;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Only the lead byte is consumed here, so decoding resumes at the byte after it and a good
    // character there is not lost.
    if (!valid) {
      c = U'?';
      length = 1;
    }
    // Control characters never reach the terminal.
    out.push_back(c < 0x20 || c == 0x7F ? U' ' : c);
    i += length;
  }
  return out;
}

// Even-odd test: a ray from the point towards greater x flips the result at each edge it crosses.
// The comparison of the two y values passes over horizontal edges, so the division never has a
// zero divisor, and counts a vertex shared by two edges consistently. The last point joins the
// first, so outlines need not be closed.
bool inside(const std::vector<ViewPoint>& outline, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const ViewPoint& a = outline[i];
    const ViewPoint& b = outline[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The box that holds an outline, scene pixels.
struct Bounds {
  double left, right, top, bottom;
};
// The outline must hold at least one point; both callers turn away those with fewer than three.
Bounds bounds(const std::vector<ViewPoint>& outline) {
  Bounds b{outline[0].x, outline[0].x, outline[0].y, outline[0].y};
  for (const ViewPoint& p : outline) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// The colour over the scene's background, opaque.
Colour over(const Colour& c, const Colour& background) {
  const double a = std::clamp(c.a, 0.0, 1.0);
  return {c.r * a + background.r * (1 - a), c.g * a + background.g * (1 - a), c.b * a + background.b * (1 - a), 1};
}

// The sum of the channel differences; alpha plays no part, so blend with over() first.
double distance(const Colour& a, const Colour& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

// Negative sizes become an empty grid, and a scale that is not positive becomes 1, since line()
// and fill() divide by it. The buffers are sized from the clamped members, which are declared
// before them.
BrailleRaster::BrailleRaster(int columns, int rows, double scale)
    : columns_(std::max(0, columns)),
      rows_(std::max(0, rows)),
      scale_(scale > 0 ? scale : 1),
      dots_(static_cast<std::size_t>(columns_) * 2 * static_cast<std::size_t>(rows_) * 4, 0),
      text_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

// Equal colours are not merged: each call gives a new index, and cells() relies on later calls
// giving higher ones.
int BrailleRaster::addColour(Colour colour) {
  colours_.push_back(colour);
  return static_cast<int>(colours_.size()) - 1;
}

// A later dot replaces the earlier one. The colour must be a valid index, because cells() uses the
// stored value to index its counts.
void BrailleRaster::dot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= dotsAcross() || y >= dotsDown()) return;
  dots_[static_cast<std::size_t>(y) * static_cast<std::size_t>(dotsAcross()) + static_cast<std::size_t>(x)] = colour + 1;
}

void BrailleRaster::line(ViewPoint from, ViewPoint to, int colour, int stride) {
  // In dots: dot n covers n to n + 1.
  const double x0 = from.x / scale_, y0 = from.y / scale_;
  const double x1 = to.x / scale_, y1 = to.y / scale_;
  // Converting a non-finite value to int would be undefined.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // A line wholly off the grid is not walked.
  const double across = dotsAcross(), down = dotsDown();
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > across && x1 > across) || (y0 > down && y1 > down)) return;
  const double longer = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // From x 0 to 3.5 on a level line, 3.5 rounds up to 4 steps, whose positions 0, 0.875, 1.75,
  // 2.625 and 3.5 light dots 0, 0, 1, 2 and 3. The cap bounds the walk for lines that reach far
  // beyond the grid.
  const int steps = static_cast<int>(std::min(std::ceil(longer), 1e5));
  // A stride below 1 would never end the loop.
  for (int i = 0; i <= steps; i += std::max(1, stride)) {
    // Equal ends give no steps, and the one pass then lights a single dot; fill() and paint() use
    // this to draw a point.
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    dot(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), colour);
  }
}

void BrailleRaster::fill(const std::vector<ViewPoint>& outline, int colour) {
  if (outline.size() < 3) return;
  const auto [left, right, top, bottom] = bounds(outline);
  const int x0 = std::max(0, static_cast<int>(std::floor(left / scale_)));
  const int x1 = std::min(dotsAcross() - 1, static_cast<int>(std::floor(right / scale_)));
  const int y0 = std::max(0, static_cast<int>(std::floor(top / scale_)));
  const int y1 = std::min(dotsDown() - 1, static_cast<int>(std::floor(bottom / scale_)));
  bool any = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Half a dot is added to test the dot's centre, turned back into scene pixels to match the
      // outline.
      if (inside(outline, (x + 0.5) * scale_, (y + 0.5) * scale_)) {
        dot(x, y, colour);
        any = true;
      }
    }
  }
  // A shape smaller than a dot still shows as one.
  if (!any) line({(left + right) / 2, (top + bottom) / 2}, {(left + right) / 2, (top + bottom) / 2}, colour);
}

void BrailleRaster::text(int row, int column, std::string_view utf8, int colour) {
  if (row < 0 || row >= rows_) return;
  for (const char32_t c : decode(utf8)) {
    if (column >= columns_) break;
    // Characters left of the grid are skipped but still advance the column, so the visible rest
    // keeps its place.
    if (column >= 0) text_[static_cast<std::size_t>(row * columns_ + column)] = {c, colour};
    ++column;
  }
}

std::vector<BrailleCell> BrailleRaster::cells() const {
  std::vector<BrailleCell> out(text_.size());
  std::vector<int> counts(colours_.size() + 1);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * columns_ + column);
      // A space written with a colour counts as text too, so it hides the dots beneath it,
      // whichever was drawn first.
      if (text_[at].glyph != U' ' || text_[at].colour >= 0) {
        out[at] = text_[at];
        continue;
      }
      std::uint8_t bits = 0;
      std::fill(counts.begin(), counts.end(), 0);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
          const int value = dots_[static_cast<std::size_t>((row * 4 + y) * dotsAcross() + column * 2 + x)];
          if (value == 0) continue;
          bits |= kDotBits[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
          ++counts[static_cast<std::size_t>(value)];
        }
      }
      // The cell stays a blank without colour. This also covers a raster with no colours, where
      // index 1 below would be out of range.
      if (bits == 0) continue;
      int best = 1;
      for (int c = 1; c < static_cast<int>(counts.size()); ++c) {
        // Equality lets the later index win: four dots each of values 1 and 3 give best 3, thus
        // colour 2.
        if (counts[static_cast<std::size_t>(c)] >= counts[static_cast<std::size_t>(best)]) best = c;
      }
      out[at] = {static_cast<char32_t>(0x2800 + bits), best - 1};
    }
  }
  return out;
}

// Items are painted in list order over whatever the raster already holds, so later dots replace
// earlier ones. Nothing is cleared first.
void BrailleRaster::paint(const DrawList& list, std::initializer_list<DrawKind> skipText) {
  const double viewArea = std::max(1.0, static_cast<double>(list.width) * list.height);
  const auto colourOf = [&](const Colour& c) { return addColour(over(c, list.background)); };
  for (const DrawItem& item : list.items) {
    if (const auto* polyline = std::get_if<Polyline>(&item)) {
      const auto& points = polyline->points;
      if (points.empty()) continue;
      // A colour scale draws each segment in its first point's colour; else
      // the line is of one colour, dotted for the grid.
      const bool scale = polyline->colours.size() == points.size();
      // One entry serves the whole line, so its dots are counted together in cells(). With a
      // colour scale each segment adds its own entry, and -1 is never drawn.
      const int single = scale ? -1 : colourOf(polyline->colours.empty() ? Colour{} : polyline->colours[0]);
      const int stride = !scale && polyline->kind == DrawKind::Grid ? 2 : 1;
      const auto colourAt = [&](std::size_t i) { return scale ? colourOf(polyline->colours[i]) : single; };
      for (std::size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1], colourAt(i), stride);
      // One point makes no segment, so it is drawn as a dot.
      if (points.size() == 1) line(points[0], points[0], colourAt(0));
    } else if (const auto* shape = std::get_if<FilledShape>(&item)) {
      if (shape->points.size() < 3) continue;
      const Bounds box = bounds(shape->points);
      const Colour seen = over(shape->fill, list.background);
      // Area is judged by the bounding box, and contrast after blending, so a nearly transparent
      // fill is dropped however strong its own colour.
      if ((box.right - box.left) * (box.bottom - box.top) > viewArea / 10 || distance(seen, list.background) < 0.3) {
        continue;
      }
      fill(shape->points, addColour(seen));
    } else if (const auto* run = std::get_if<TextRun>(&item)) {
      if (std::find(skipText.begin(), skipText.end(), run->kind) != skipText.end()) continue;
      // Counted in code points, as text() gives each one a cell; bytes would shift anchored runs
      // with accented letters.
      const int length = static_cast<int>(decode(run->text).size());
      // The row that holds the middle of the letters above the baseline.
      const int row = static_cast<int>(std::floor((run->at.y - run->size * 0.35) / (scale_ * 4)));
      // A cell is two dots wide. At scale 1, x 20 gives column 10; a run of five then starts at 8
      // when centred, or at 5 when anchored at its end, filling 5 to 9.
      int column = static_cast<int>(std::floor(run->at.x / (scale_ * 2)));
      if (run->anchor == TextRun::Anchor::Middle) column -= length / 2;
      if (run->anchor == TextRun::Anchor::End) column -= length;
      text(row, column, run->text, colourOf(run->colour));
    }
  }
}

}  // namespace boomerang
