// The draw list with cairo.
#include "host/common/StudyPainter.h"

#include <cairo.h>
#ifdef BOOMERANG_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cstdint>
#include <variant>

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
  for (const DrawItem& item : list.items) {
    if (const auto* line = std::get_if<Polyline>(&item)) {
      paintLine(cr, *line);
    } else if (const auto* shape = std::get_if<FilledShape>(&item)) {
      source(cr, shape->fill);
      outline(cr, shape->points);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else if (const auto* text = std::get_if<TextRun>(&item)) {
      paintText(cr, *text);
    }
  }
  cairo_restore(cr);
}

bool paintDrawListImage(const DrawList& list, RgbImage& image, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, list.width, list.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot paint the study view: ") + cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  paintDrawList(cr, list);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot paint the study view: ") + cairo_status_to_string(status);
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  image.width = list.width;
  image.height = list.height;
  image.pixels.resize(static_cast<std::size_t>(list.width) * static_cast<std::size_t>(list.height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < list.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < list.width; ++x) {
      const std::uint32_t p = row[x];  // 0x00RRGGBB in the machine's order
      image.at(x, y) = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

void releasePainterCaches() {
  cairo_debug_reset_static_data();
#ifdef BOOMERANG_HAVE_FONTCONFIG
  FcFini();
#endif
}

}  // namespace boomerang
