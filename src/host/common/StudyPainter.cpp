// The draw list with cairo.
#include "host/common/StudyPainter.h"

#include <cairo.h>
#ifdef BOOMERANG_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

namespace boomerang {

namespace {

void source(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void outline(cairo_t* cr, const std::vector<ViewPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, points[i].x, points[i].y);
    } else {
      cairo_line_to(cr, points[i].x, points[i].y);
    }
  }
}

void paintLine(cairo_t* cr, const Polyline& line) {
  if (line.points.empty() || line.colours.empty()) return;
  cairo_set_line_width(cr, line.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (line.colours.size() != line.points.size() || line.points.size() < 2) {
    source(cr, line.colours[0]);
    outline(cr, line.points);
    cairo_stroke(cr);
    return;
  }
  // A colour scale along the line: each segment a gradient between its ends.
  for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
    const ViewPoint& a = line.points[i];
    const ViewPoint& b = line.points[i + 1];
    cairo_pattern_t* gradient = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    for (const auto& [offset, c] : {std::pair{0.0, line.colours[i]}, std::pair{1.0, line.colours[i + 1]}}) {
      cairo_pattern_add_color_stop_rgba(gradient, offset, c.r, c.g, c.b, c.a);
    }
    cairo_set_source(cr, gradient);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    cairo_pattern_destroy(gradient);
  }
}

// The lines painted straight into an image surface's pixels, which is several
// times faster than cairo's general stroker for long thin lines. A line is the
// union of its segments, each a round-capped band of the line's width (so the
// joins are round); a pixel's coverage is the share of a one-pixel box about
// its centre that such a band covers, taken from the centre's distance to the
// segment. A line of one colour is covered first and blended once, so a
// translucent line darkens once where it crosses itself, as a stroke does; a
// colour scale is blended segment by segment, each a gradient between its
// ends, as cairo paints it.
class LineRaster {
 public:
  // Once for a list, before its first line. False when the context paints
  // where this cannot follow (not an image surface in 24- or 32-bit colour,
  // a turned or stretched user space, a clip that is not whole pixels,
  // another operator): cairo strokes instead.
  bool begin(cairo_t* cr) {
    surface_ = cairo_get_group_target(cr);
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) {
      return false;
    }
    const cairo_format_t format = cairo_image_surface_get_format(surface_);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(surface_, &scaleX, &scaleY);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.xx != m.yy || scaleX != 1 || scaleY != 1) return false;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface_, &offsetX, &offsetY);
    scale_ = m.xx;
    shiftX_ = m.x0 + offsetX;
    shiftY_ = m.y0 + offsetY;
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
    alpha_ = format == CAIRO_FORMAT_ARGB32;
    x0_ = 0, y0_ = 0, x1_ = width_, y1_ = height_;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1;
    if (whole && clip->num_rectangles == 0) {
      x1_ = x0_, y1_ = y0_;  // everything clipped away
    } else if (whole) {
      const cairo_rectangle_t& r = clip->rectangles[0];
      const double cx0 = r.x * scale_ + shiftX_, cy0 = r.y * scale_ + shiftY_;
      const double cx1 = cx0 + r.width * scale_, cy1 = cy0 + r.height * scale_;
      whole = cx0 == std::floor(cx0) && cy0 == std::floor(cy0) && cx1 == std::floor(cx1) && cy1 == std::floor(cy1);
      if (whole) {
        const auto within = [](double v, int most) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(most))); };
        x0_ = within(cx0, width_), y0_ = within(cy0, height_), x1_ = within(cx1, width_), y1_ = within(cy1, height_);
      }
    }
    cairo_rectangle_list_destroy(clip);
    if (!whole) return false;
    cairo_surface_flush(surface_);
    if (cairo_image_surface_get_data(surface_) == nullptr) return false;
    if (x0_ >= x1_ || y0_ >= y1_) x1_ = x0_, y1_ = y0_;
    rowCoverage_.assign(static_cast<std::size_t>(x1_ - x0_), 0);
    return true;
  }

  // Before painting lines after cairo has painted.
  void resume() {
    cairo_surface_flush(surface_);
    data_ = cairo_image_surface_get_data(surface_);
  }

  void line(const Polyline& line) {
    if (line.points.size() < 2 || line.colours.empty()) return;
    const double radius = line.width * scale_ / 2;
    reach_ = radius + 0.5;  // beyond it a pixel's centre is uncovered
    fade_ = std::min(1.0, 2 * radius);  // a line thinner than a pixel is fainter
    if (!std::isfinite(reach_)) return;
    tabulate();
    segments_.clear();
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
      const ViewPoint a{line.points[i].x * scale_ + shiftX_, line.points[i].y * scale_ + shiftY_};
      const ViewPoint b{line.points[i + 1].x * scale_ + shiftX_, line.points[i + 1].y * scale_ + shiftY_};
      Segment segment{a, b, b.x - a.x, b.y - a.y, std::hypot(b.x - a.x, b.y - a.y), 0, 0, i, 0, 0, 0, 0};
      if (!std::isfinite(segment.length)) continue;
      if (segment.length > 0) {
        segment.ux /= segment.length, segment.uy /= segment.length;
      } else {
        segment.ux = 1, segment.uy = 0;
      }
      if (segment.uy != 0) segment.run = segment.ux / segment.uy, segment.halfWidth = reach_ / std::abs(segment.uy);
      segment.left = std::min(a.x, b.x) - reach_, segment.right = std::max(a.x, b.x) + reach_;
      const double top = std::min(a.y, b.y) - reach_ - 0.5, bottom = std::max(a.y, b.y) + reach_ - 0.5;
      if (bottom < y0_ || top > y1_) continue;
      segment.rowFirst = std::max(y0_, static_cast<int>(std::ceil(top)));
      segment.rowLast = std::min(y1_ - 1, static_cast<int>(std::floor(bottom)));
      if (segment.rowFirst <= segment.rowLast) segments_.push_back(segment);
    }
    if (segments_.empty()) return;
    if (line.colours.size() == line.points.size()) {
      // A colour scale: each segment a gradient between its ends' colours.
      for (const Segment& segment : segments_) {
        const Colour& a = line.colours[segment.index];
        const Colour& b = line.colours[segment.index + 1];
        const double perLength = segment.length > 0 ? 1 / segment.length : 0;
        for (int y = segment.rowFirst; y <= segment.rowLast; ++y) {
          auto* row = pixelRow(y);
          const auto [first, last] = rowSpan(segment, y);
          Walk w = walkFrom(segment, first, y);
          for (int x = first; x <= last; ++x, w.along += segment.ux, w.across -= segment.uy) {
            const int coverage = coverageAt(segment, w.along, w.across);
            if (coverage == 0) continue;
            const double t = std::clamp(w.along * perLength, 0.0, 1.0);
            write(row + x,
                  premultiplied({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}),
                  coverage);
          }
        }
        touch(segment.rowFirst, segment.rowLast);
      }
      return;
    }
    // One colour: row by row, each row's coverage the most any segment gives
    // a pixel, blended once.
    const Premultiplied colour = premultiplied(line.colours[0]);
    std::sort(segments_.begin(), segments_.end(), [](const Segment& p, const Segment& q) { return p.rowFirst < q.rowFirst; });
    active_.clear();
    std::size_t next = 0;
    int rowLast = segments_.front().rowFirst;
    for (int y = segments_.front().rowFirst; next < segments_.size() || !active_.empty(); ++y) {
      while (next < segments_.size() && segments_[next].rowFirst == y) active_.push_back(&segments_[next++]);
      if (active_.empty()) {
        y = segments_[next].rowFirst - 1;
        continue;
      }
      runs_.clear();
      for (const Segment* segment : active_) {
        const auto [first, last] = rowSpan(*segment, y);
        if (first > last) continue;
        coverRowMost(*segment, y, first, last);
        runs_.push_back({first, last});
      }
      auto* row = pixelRow(y);
      for (const auto& [first, last] : runs_) {
        for (int x = first; x <= last; ++x) {
          std::uint8_t& m = rowCoverage_[static_cast<std::size_t>(x - x0_)];
          if (m == 0) continue;  // none, or blended from an earlier run
          write(row + x, colour, m);
          m = 0;
        }
      }
      rowLast = y;
      std::erase_if(active_, [y](const Segment* segment) { return segment->rowLast <= y; });
    }
    touch(segments_.front().rowFirst, rowLast);
  }

  // Tells cairo which pixels changed behind its back.
  void end() {
    if (touchedFirst_ <= touchedLast_) {
      cairo_surface_mark_dirty_rectangle(surface_, x0_, touchedFirst_, x1_ - x0_, touchedLast_ - touchedFirst_ + 1);
    }
    touchedFirst_ = std::numeric_limits<int>::max(), touchedLast_ = std::numeric_limits<int>::lowest();
  }

 private:
  struct Pixel {
    std::uint16_t x, y;
  };

  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y - y0_) * static_cast<std::size_t>(x1_ - x0_) + static_cast<std::size_t>(x - x0_);
  }

  struct Segment {
    ViewPoint a, b;
    double ux, uy, length;  // the unit vector from a to b, and the distance
    int rowFirst, rowLast;  // the rows it reaches, within the clip
    std::size_t index;      // of its first point in the line
    // Where a row's line of centres crosses the band within reach of the
    // segment's line: ux / uy from a.x a row below a, reach / |uy| either
    // side; and the band's extent in x.
    double run, halfWidth, left, right;
  };

  struct Premultiplied {
    int a;                  // 0 .. 255
    std::uint32_t rb, ag;  // red and blue, alpha and green, premultiplied, each in a 16-bit lane
  };

  static Premultiplied premultiplied(const Colour& c) {
    const double alpha = std::clamp(c.a, 0.0, 1.0);
    const auto channel = [alpha](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * alpha * 255 + 0.5); };
    const auto a = static_cast<std::uint32_t>(alpha * 255 + 0.5);
    return {static_cast<int>(a), channel(c.r) << 16 | channel(c.b), a << 16 | channel(c.g)};
  }

  std::uint32_t* pixelRow(int y) const {
    return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_);
  }

  // The first and last pixels of row y whose centres lie in the band across
  // the segment's line and beside its extent in x: a few more at the ends
  // than the band covers, which come out uncovered. Empty when first > last.
  std::pair<int, int> rowSpan(const Segment& s, int y) const {
    const double cy = y + 0.5;
    double lo = s.left, hi = s.right;
    if (s.uy != 0) {
      const double middle = s.a.x + (cy - s.a.y) * s.run;
      lo = std::max(lo, middle - s.halfWidth), hi = std::min(hi, middle + s.halfWidth);
    } else if (std::abs(cy - s.a.y) > reach_) {
      return {1, 0};
    }
    if (lo > hi) return {1, 0};
    return {std::max(x0_, static_cast<int>(std::ceil(std::max(lo - 0.5, static_cast<double>(x0_) - 1)))),
            std::min(x1_ - 1, static_cast<int>(std::floor(std::min(hi - 0.5, static_cast<double>(x1_)))))};
  }

  // The coverage 0..255 of the pixels from `first` on in row y, given the
  // centre of the first in the segment's frame (along it from a, across it);
  // a step to the right adds (ux, -uy). The share of a pixel's box that the
  // band covers is taken as reach minus the centre's distance, within 0..1.
  struct Walk {
    double along, across;
  };

  Walk walkFrom(const Segment& s, int x, int y) const {
    const double ox = x + 0.5 - s.a.x, oy = y + 0.5 - s.a.y;
    return {s.ux * ox + s.uy * oy, s.ux * oy - s.uy * ox};
  }

  // The coverage at a pixel whose centre is so far along and across, read
  // from the line's table by the square of its distance from the segment.
  int coverageAt(const Segment& s, double along, double across) const {
    const double beyond = std::max(0.0, std::max(-along, along - s.length));
    const double index = std::min((beyond * beyond + across * across) * perSquare_, static_cast<double>(kSquares));
    return coverageBySquare_[static_cast<std::size_t>(index)];
  }

  // Raises the row's coverage to the segment's where it is more.
  void coverRowMost(const Segment& s, int y, int first, int last) {
    Walk w = walkFrom(s, first, y);
    std::uint8_t* m = rowCoverage_.data() + (first - x0_);
    for (int x = first; x <= last; ++x, ++m, w.along += s.ux, w.across -= s.uy) {
      *m = std::max(*m, static_cast<std::uint8_t>(coverageAt(s, w.along, w.across)));
    }
  }

  // The table of coverage by squared distance for a line's width: kSquares
  // steps from 0 to the square of its reach, and a last entry of none.
  void tabulate() {
    if (tabulated_ == reach_ && tabulatedFade_ == fade_) return;
    tabulated_ = reach_, tabulatedFade_ = fade_;
    perSquare_ = kSquares / (reach_ * reach_);
    for (int k = 0; k < kSquares; ++k) {
      const double distance = std::sqrt((k + 0.5) / perSquare_);
      coverageBySquare_[static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(std::clamp(reach_ - distance, 0.0, 1.0) * fade_ * 255 + 0.5);
    }
    coverageBySquare_[kSquares] = 0;
  }

  void touch(int first, int last) {
    touchedFirst_ = std::min(touchedFirst_, first), touchedLast_ = std::max(touchedLast_, last);
  }

  // Source over the pixel at coverage/255, two channels at a time: each
  // 16-bit lane holds a channel's sum d * keep + source * coverage (at most
  // 65025 + 127) and is divided by 255, rounded.
  void write(std::uint32_t* pixel, const Premultiplied& c, int coverage) const {
    const std::uint32_t keep = 255 - static_cast<std::uint32_t>((c.a * coverage + 127) / 255);
    const std::uint32_t p = *pixel;
    const std::uint32_t cov = static_cast<std::uint32_t>(coverage);
    const auto lanes = [](std::uint32_t v) { return ((v + 0x00800080u + (((v + 0x00800080u) >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu; };
    const std::uint32_t rb = lanes((p & 0x00ff00ffu) * keep + c.rb * cov);
    const std::uint32_t ag = lanes(((p >> 8) & 0x00ff00ffu) * keep + c.ag * cov);
    *pixel = rb | (alpha_ ? ag << 8 : ((ag << 8) & 0x0000ff00u) | (p & 0xff000000u));
  }

  cairo_surface_t* surface_ = nullptr;
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
  bool alpha_ = false;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // the clip, pixels
  double scale_ = 1, shiftX_ = 0, shiftY_ = 0;
  int touchedFirst_ = std::numeric_limits<int>::max(), touchedLast_ = std::numeric_limits<int>::lowest();
  double reach_ = 1, fade_ = 1;      // the line's
  static constexpr int kSquares = 1024;
  std::array<std::uint8_t, kSquares + 1> coverageBySquare_{};
  double perSquare_ = 1, tabulated_ = -1, tabulatedFade_ = -1;
  std::vector<Segment> segments_;    // the line's, within the clip's rows
  std::vector<const Segment*> active_;  // those reaching the row
  std::vector<std::pair<int, int>> runs_;  // the row's stretches that segments reach
  std::vector<std::uint8_t> rowCoverage_;  // the row's, zero where blended
};

void paintText(cairo_t* cr, const TextRun& run) {
  cairo_set_font_size(cr, run.size);
  double x = run.at.x;
  if (run.anchor != TextRun::Anchor::Start) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, run.text.c_str(), &extents);
    x -= run.anchor == TextRun::Anchor::Middle ? extents.x_advance / 2 : extents.x_advance;
  }
  source(cr, run.colour);
  cairo_move_to(cr, x, run.at.y);
  cairo_show_text(cr, run.text.c_str());
}

}  // namespace

void paintDrawList(cairo_t* cr, const DrawList& list) {
  cairo_save(cr);
  source(cr, list.background);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  LineRaster raster;
  enum { Unknown, Cairo, Direct, Painting } lines = Unknown;  // Painting: pixels cairo is not yet told of
  for (const DrawItem& item : list.items) {
    if (const auto* line = std::get_if<Polyline>(&item)) {
      if (lines == Unknown) lines = raster.begin(cr) ? Direct : Cairo;
      if (lines == Cairo) {
        paintLine(cr, *line);
        continue;
      }
      if (lines == Direct) raster.resume(), lines = Painting;
      raster.line(*line);
      continue;
    }
    if (lines == Painting) raster.end(), lines = Direct;
    if (const auto* shape = std::get_if<FilledShape>(&item)) {
      source(cr, shape->fill);
      outline(cr, shape->points);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else if (const auto* text = std::get_if<TextRun>(&item)) {
      paintText(cr, *text);
    }
  }
  if (lines == Painting) raster.end();
  cairo_restore(cr);
}

namespace {

bool paintOn(cairo_surface_t* surface, const DrawList& list, RgbImage& image, std::string& error) {
  cairo_t* cr = cairo_create(surface);
  paintDrawList(cr, list);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot paint the study view: ") + cairo_status_to_string(status);
    return false;
  }
  cairo_surface_flush(surface);
  image.width = list.width;
  image.height = list.height;
  image.pixels.resize(static_cast<std::size_t>(list.width) * static_cast<std::size_t>(list.height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Rgb* out = image.pixels.data();
  for (int y = 0; y < list.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < list.width; ++x, ++out) {
      const std::uint32_t p = row[x];  // 0x00RRGGBB in the machine's order
      *out = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
    }
  }
  return true;
}

cairo_surface_t* newSurface(const DrawList& list, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, list.width, list.height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  error = std::string("cannot paint the study view: ") + cairo_status_to_string(cairo_surface_status(surface));
  cairo_surface_destroy(surface);
  return nullptr;
}

}  // namespace

bool paintDrawListImage(const DrawList& list, RgbImage& image, std::string& error) {
  cairo_surface_t* surface = newSurface(list, error);
  if (surface == nullptr) return false;
  const bool painted = paintOn(surface, list, image, error);
  cairo_surface_destroy(surface);
  return painted;
}

void releasePainterCaches() {
  cairo_debug_reset_static_data();
#ifdef BOOMERANG_HAVE_FONTCONFIG
  FcFini();
#endif
}

}  // namespace boomerang
