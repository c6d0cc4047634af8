// Heat maps and throw plots with cairo. One drawing routine serves both file
// kinds: it draws on a cairo context, and only the surface differs (an image
// written as PNG, or an SVG document).
#include "tools/explore/Drawing.h"

#include <cairo-svg.h>
#include <cairo.h>
#ifdef BOOMERANG_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace boomerang {

namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour kFailedColour{0.86, 0.08, 0.10};
constexpr Colour kNoValueColour{0.80, 0.80, 0.80};
constexpr Colour kGridColour{0.88, 0.88, 0.88};
constexpr Colour kInk{0.10, 0.10, 0.10};

// The viridis scale at eleven even stops, from dark purple to yellow.
constexpr std::array<Colour, 11> kViridis = {{
    {0x44 / 255.0, 0x01 / 255.0, 0x54 / 255.0}, {0x48 / 255.0, 0x24 / 255.0, 0x75 / 255.0},
    {0x41 / 255.0, 0x44 / 255.0, 0x87 / 255.0}, {0x35 / 255.0, 0x5f / 255.0, 0x8d / 255.0},
    {0x2a / 255.0, 0x78 / 255.0, 0x8e / 255.0}, {0x21 / 255.0, 0x91 / 255.0, 0x8c / 255.0},
    {0x22 / 255.0, 0xa8 / 255.0, 0x84 / 255.0}, {0x44 / 255.0, 0xbf / 255.0, 0x70 / 255.0},
    {0x7a / 255.0, 0xd1 / 255.0, 0x51 / 255.0}, {0xbd / 255.0, 0xdf / 255.0, 0x26 / 255.0},
    {0xfd / 255.0, 0xe7 / 255.0, 0x25 / 255.0},
}};

// Ten colours that stay apart from one another, one per plotted throw.
constexpr std::array<Colour, 10> kThrowColours = {{
    {0x1f / 255.0, 0x77 / 255.0, 0xb4 / 255.0}, {0xff / 255.0, 0x7f / 255.0, 0x0e / 255.0},
    {0x2c / 255.0, 0xa0 / 255.0, 0x2c / 255.0}, {0xd6 / 255.0, 0x27 / 255.0, 0x28 / 255.0},
    {0x94 / 255.0, 0x67 / 255.0, 0xbd / 255.0}, {0x8c / 255.0, 0x56 / 255.0, 0x4b / 255.0},
    {0xe3 / 255.0, 0x77 / 255.0, 0xc2 / 255.0}, {0x7f / 255.0, 0x7f / 255.0, 0x7f / 255.0},
    {0xbc / 255.0, 0xbd / 255.0, 0x22 / 255.0}, {0x17 / 255.0, 0xbe / 255.0, 0xcf / 255.0},
}};

Colour viridis(double t) {
  t = std::clamp(t, 0.0, 1.0) * (kViridis.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(t), kViridis.size() - 2);
  const double f = t - static_cast<double>(i);
  const Colour& a = kViridis[i];
  const Colour& b = kViridis[i + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// A figure of the map to `decimals` places, rounded as the readout rounds
// it (no "-0.0").
std::string figureText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::round(value * scale) / scale + 0.0);
  return text;
}

enum class Align { Left, Centre, Right };

void text(cairo_t* cr, double x, double y, const std::string& s, Align align = Align::Left, double size = 13) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  double left = x;
  if (align == Align::Centre) left -= extents.x_advance / 2;
  if (align == Align::Right) left -= extents.x_advance;
  cairo_move_to(cr, left, y);
  cairo_show_text(cr, s.c_str());
}

void verticalText(cairo_t* cr, double x, double y, const std::string& s) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -M_PI / 2);
  text(cr, 0, 0, s, Align::Centre);
  cairo_restore(cr);
}

// Tick values at 1, 2 or 5 times a power of ten, about `count` of them.
std::vector<double> niceTicks(double low, double high, int count) {
  if (!(high > low)) return {low};
  const double rough = (high - low) / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= rough) break;
  }
  std::vector<double> ticks;
  for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) {
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}

// Hands cairo's bytes to the open file; errno keeps the reason of a failure.
cairo_status_t writeBytes(void* file, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                              : CAIRO_STATUS_WRITE_ERROR;
}

// Draws on a surface of the format and writes it to `out`.
bool render(PictureFormat format, std::FILE* out, int width, int height, const std::function<void(cairo_t*)>& draw,
            std::string& error) {
  cairo_surface_t* surface = format == PictureFormat::Png
                                 ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                                 : cairo_svg_surface_create_for_stream(writeBytes, out, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  draw(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Cairo's write error does not say why; the C library's reason (a full
  // disk, the file size limit) is still in errno when it comes back.
  errno = 0;
  if (status == CAIRO_STATUS_SUCCESS && format == PictureFormat::Png) {
    status = cairo_surface_write_to_png_stream(surface, writeBytes, out);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  const int writeReason = errno;
  cairo_surface_destroy(surface);
  // Cairo and the font library keep caches to the end of the process; they
  // are given back here, as a picture is the last thing a run draws.
  cairo_debug_reset_static_data();
#ifdef BOOMERANG_HAVE_FONTCONFIG
  FcFini();
#endif
  // The caller finds the reason of a failed write in errno too.
  errno = status == CAIRO_STATUS_WRITE_ERROR ? writeReason : 0;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = status == CAIRO_STATUS_WRITE_ERROR && writeReason != 0 ? std::strerror(writeReason)
                                                                    : cairo_status_to_string(status);
    return false;
  }
  return true;
}

// A box with a swatch and its text, for legends.
void swatch(cairo_t* cr, double x, double y, const Colour& c, const std::string& label) {
  cairo_rectangle(cr, x, y - 11, 14, 14);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  text(cr, x + 22, y, label);
}

// A ring with a cross inside, each line drawn white under black, so that it
// shows on the darkest cell (where the best return distance always is) and
// on the lightest.
void bestMark(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - 5, y);
  cairo_line_to(cr, x + 5, y);
  cairo_move_to(cr, x, y - 5);
  cairo_line_to(cr, x, y + 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Every how many cells an axis gets a labelled tick, at most about ten of
// them: where the values go up in even steps, a count of cells that steps
// the labels by 1, 2 or 5 times a power of ten (2, 4, 6... or 10, 20, 30),
// else 1, 2 or 5 times a power of ten cells.
std::size_t tickEvery(const std::vector<double>& values) {
  const std::size_t cells = values.size();
  const std::size_t atLeast = std::max<std::size_t>(1, (cells + 9) / 10);
  if (cells >= 2) {
    const double step = values[1] - values[0];
    const auto isNice = [](double v) {
      const double power = std::pow(10.0, std::floor(std::log10(v)));
      for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (std::fabs(v - m * power) <= v * 1e-6) return true;
      }
      return false;
    };
    for (std::size_t k = atLeast; step > 0 && k <= 2 * atLeast + 10 && k < cells; ++k) {
      if (isNice(step * static_cast<double>(k))) return k;
    }
  }
  for (std::size_t power = 1;; power *= 10) {
    for (const std::size_t m : {1, 2, 5}) {
      if (m * power >= atLeast) return m * power;
    }
  }
}

constexpr int kMapWidth = 960;
constexpr int kMapHeight = 660;

void drawMap(cairo_t* cr, const HeatMap& map) {
  const double left = 90, top = 50, right = 700, bottom = 580;
  const std::size_t nx = map.xValues.size(), ny = map.yValues.size();
  const double cellW = (right - left) / static_cast<double>(nx);
  const double cellH = (bottom - top) / static_cast<double>(ny);

  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    if (map.cells[i] != HeatMap::Cell::Value) continue;
    low = std::min(low, map.values[i]);
    high = std::max(high, map.values[i]);
  }
  const bool anyValue = low <= high;
  if (!anyValue) low = 0, high = 1;
  if (!(high > low)) high = low + 1;

  setColour(cr, kInk);
  text(cr, (left + right) / 2, 24, map.title, Align::Centre, 16);
  text(cr, (left + right) / 2, 42, map.fixedLabel, Align::Centre, 12);

  // Cells meet at whole pixels without blending, so that no seam shows; each
  // reaches half a pixel under its right and upper neighbours, drawn after
  // it, so that no seam shows either where an SVG viewer blends the edges.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (std::size_t y = 0; y < ny; ++y) {
    for (std::size_t x = 0; x < nx; ++x) {
      const std::size_t i = y * nx + x;
      switch (map.cells[i]) {
        case HeatMap::Cell::Value: setColour(cr, viridis((map.values[i] - low) / (high - low))); break;
        case HeatMap::Cell::Failed: setColour(cr, kFailedColour); break;
        case HeatMap::Cell::NoValue: setColour(cr, kNoValueColour); break;
      }
      const double overlapX = x + 1 < nx ? 0.5 : 0, overlapY = y + 1 < ny ? 0.5 : 0;
      cairo_rectangle(cr, left + static_cast<double>(x) * cellW,
                      bottom - static_cast<double>(y + 1) * cellH - overlapY, cellW + overlapX, cellH + overlapY);
      cairo_fill(cr);
    }
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_stroke(cr);

  // Axes: ticks at the cell centres, labelled with the values, at most about ten.
  const std::size_t xEvery = tickEvery(map.xValues);
  for (std::size_t x = 0; x < nx; x += xEvery) {
    const double cx = left + (static_cast<double>(x) + 0.5) * cellW;
    cairo_move_to(cr, cx, bottom);
    cairo_line_to(cr, cx, bottom + 5);
    cairo_stroke(cr);
    text(cr, cx, bottom + 20, numberText(map.xValues[x]), Align::Centre);
  }
  const std::size_t yEvery = tickEvery(map.yValues);
  for (std::size_t y = 0; y < ny; y += yEvery) {
    const double cy = bottom - (static_cast<double>(y) + 0.5) * cellH;
    cairo_move_to(cr, left - 5, cy);
    cairo_line_to(cr, left, cy);
    cairo_stroke(cr);
    text(cr, left - 8, cy + 4, numberText(map.yValues[y]), Align::Right);
  }
  text(cr, (left + right) / 2, bottom + 45, map.xLabel, Align::Centre, 14);
  verticalText(cr, left - 55, (top + bottom) / 2, map.yLabel);

  if (map.best) {
    const std::size_t bx = *map.best % nx, by = *map.best / nx;
    bestMark(cr, left + (static_cast<double>(bx) + 0.5) * cellW, bottom - (static_cast<double>(by) + 0.5) * cellH);
  }

  // The colour bar, lowest value at the bottom.
  const double barLeft = 740, barRight = 764, barTop = top, barBottom = 400;
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, barBottom, 0, barTop);
  for (std::size_t i = 0; i < kViridis.size(); ++i) {
    const Colour& c = kViridis[i];
    cairo_pattern_add_color_stop_rgb(gradient, static_cast<double>(i) / (kViridis.size() - 1), c.r, c.g, c.b);
  }
  cairo_rectangle(cr, barLeft, barTop, barRight - barLeft, barBottom - barTop);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  setColour(cr, kInk);
  cairo_rectangle(cr, barLeft, barTop, barRight - barLeft, barBottom - barTop);
  cairo_stroke(cr);
  if (anyValue) {
    // Both ends say what they stand for, whatever ticks fall between.
    text(cr, (barLeft + barRight) / 2, barTop - 6, figureText(high, map.decimals), Align::Centre, 12);
    text(cr, (barLeft + barRight) / 2, barBottom + 17, figureText(low, map.decimals), Align::Centre, 12);
    for (const double tick : niceTicks(low, high, 6)) {
      const double ty = barBottom - (tick - low) / (high - low) * (barBottom - barTop);
      cairo_move_to(cr, barRight, ty);
      cairo_line_to(cr, barRight + 5, ty);
      cairo_stroke(cr);
      text(cr, barRight + 9, ty + 4, numberText(tick));
    }
  }

  // What the other colours and the mark mean.
  const bool returns = map.title.starts_with("Return");
  swatch(cr, barLeft, 440, kFailedColour, "failed");
  swatch(cr, barLeft, 465, kNoValueColour, returns ? "no return" : "no landing");
  if (map.best) {
    bestMark(cr, barLeft + 7, 488);
    setColour(cr, kInk);
    text(cr, barLeft + 22, 492, "best throw");
  }
  setColour(cr, kInk);
  text(cr, left, kMapHeight - 18, map.bestLabel);
}

struct Bounds {
  double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

// One flat view of every path: coordinate `a` to the right, `b` upwards, both
// in metres at one scale, with a grid.
void drawView(cairo_t* cr, const std::vector<PlottedThrow>& throws, double left, double top, double width,
              double height, const std::string& title, const std::string& aName, const std::string& bName,
              double Position::*a, double Position::*b, bool groundAtZero) {
  Bounds ab, bb;
  for (const PlottedThrow& t : throws) {
    for (const Position& p : t.path) {
      ab.add(p.*a);
      bb.add(p.*b);
    }
  }
  if (groundAtZero) bb.add(0);
  if (!(ab.high > ab.low)) ab.low -= 1, ab.high += 1;
  if (!(bb.high > bb.low)) bb.low -= 1, bb.high += 1;
  // A margin of a twentieth, then one scale for both directions.
  const double padA = (ab.high - ab.low) * 0.05, padB = (bb.high - bb.low) * 0.05;
  ab.low -= padA, ab.high += padA, bb.low -= padB, bb.high += padB;
  const double scale = std::min(width / (ab.high - ab.low), height / (bb.high - bb.low));
  // A view with the ground stands on its lower edge, so that the room the
  // one scale leaves over goes above the flight, not below the ground.
  const double midA = (ab.low + ab.high) / 2;
  const double midB = groundAtZero ? bb.low + height / 2 / scale : (bb.low + bb.high) / 2;
  const double cx = left + width / 2, cy = top + height / 2;
  const auto px = [&](double v) { return cx + (v - midA) * scale; };
  const auto py = [&](double v) { return cy - (v - midB) * scale; };
  const double aLow = midA - width / 2 / scale, aHigh = midA + width / 2 / scale;
  const double bLow = midB - height / 2 / scale, bHigh = midB + height / 2 / scale;

  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1);
  setColour(cr, kGridColour);
  const int tickCount = static_cast<int>(std::max(width, height) / 60);
  const std::vector<double> aTicks = niceTicks(aLow, aHigh, tickCount);
  const std::vector<double> bTicks = niceTicks(bLow, bHigh, tickCount);
  for (const double t : aTicks) {
    cairo_move_to(cr, px(t), top);
    cairo_line_to(cr, px(t), top + height);
  }
  for (const double t : bTicks) {
    cairo_move_to(cr, left, py(t));
    cairo_line_to(cr, left + width, py(t));
  }
  cairo_stroke(cr);
  if (groundAtZero) {
    cairo_set_source_rgb(cr, 0.45, 0.35, 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, left, py(0));
    cairo_line_to(cr, left + width, py(0));
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < throws.size(); ++i) {
    setColour(cr, kThrowColours[i % kThrowColours.size()]);
    for (std::size_t k = 0; k < throws[i].path.size(); ++k) {
      const Position& p = throws[i].path[k];
      (k == 0 ? cairo_move_to : cairo_line_to)(cr, px(p.*a), py(p.*b));
    }
    cairo_stroke(cr);
  }
  // Every throw starts at the same launch point.
  if (!throws.empty() && !throws.front().path.empty()) {
    const Position& launch = throws.front().path.front();
    cairo_new_path(cr);
    cairo_arc(cr, px(launch.*a), py(launch.*b), 5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  setColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, left, top, width, height);
  cairo_stroke(cr);
  for (const double t : aTicks) {
    cairo_move_to(cr, px(t), top + height);
    cairo_line_to(cr, px(t), top + height + 5);
    cairo_stroke(cr);
    text(cr, px(t), top + height + 19, numberText(t), Align::Centre, 12);
  }
  for (const double t : bTicks) {
    cairo_move_to(cr, left - 5, py(t));
    cairo_line_to(cr, left, py(t));
    cairo_stroke(cr);
    text(cr, left - 8, py(t) + 4, numberText(t), Align::Right, 12);
  }
  text(cr, left + width / 2, top - 10, title, Align::Centre, 15);
  text(cr, left + width / 2, top + height + 40, aName, Align::Centre);
  verticalText(cr, left - 45, top + height / 2, bName);
}

constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 900;

void drawPlot(cairo_t* cr, const std::vector<PlottedThrow>& throws) {
  // The top view above the front view, sharing x; the side view beside the
  // top view; the legend in the free quarter.
  drawView(cr, throws, 80, 50, 500, 360, "Top view", "x (m), along the throw", "y (m), across it", &Position::x,
           &Position::y, false);
  drawView(cr, throws, 80, 500, 500, 330, "Front view", "x (m)", "height (m)", &Position::x, &Position::z, true);
  drawView(cr, throws, 700, 50, 460, 360, "Side view", "y (m)", "height (m)", &Position::y, &Position::z, true);

  // Two lines a throw: its values, then how it ended.
  const double legendLeft = 640;
  double y = 520;
  setColour(cr, kInk);
  text(cr, legendLeft, y - 25, "Throws", Align::Left, 15);
  for (std::size_t i = 0; i < throws.size(); ++i, y += 34) {
    setColour(cr, kThrowColours[i % kThrowColours.size()]);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, legendLeft, y - 4);
    cairo_line_to(cr, legendLeft + 26, y - 4);
    cairo_stroke(cr);
    setColour(cr, kInk);
    const std::string& label = throws[i].label;
    const std::size_t split = label.find(": ");
    text(cr, legendLeft + 34, y, label.substr(0, split), Align::Left, 11.5);
    if (split != std::string::npos) text(cr, legendLeft + 34, y + 14, label.substr(split + 2), Align::Left, 12);
  }
  cairo_new_path(cr);
  cairo_arc(cr, legendLeft + 13, y - 4, 5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  setColour(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  text(cr, legendLeft + 34, y, "launch point, 2 m above the ground", Align::Left, 12);
}

}  // namespace

bool drawHeatMap(const HeatMap& map, PictureFormat format, std::FILE* out, std::string& error) {
  return render(format, out, kMapWidth, kMapHeight, [&](cairo_t* cr) { drawMap(cr, map); }, error);
}

bool drawThrowPlot(const std::vector<PlottedThrow>& throws, PictureFormat format, std::FILE* out,
                   std::string& error) {
  return render(format, out, kPlotWidth, kPlotHeight, [&](cairo_t* cr) { drawPlot(cr, throws); }, error);
}

}  // namespace boomerang
