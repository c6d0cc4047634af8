// The draw list as text and as SVG.
#include "study/DrawListText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace boomerang {

namespace {

void number(std::string& out, double value, int decimals = 2) {
  // NaN and infinities become 0, since to_chars would spell them as words, which neither a
  // coordinate nor an SVG attribute can hold.
  if (!std::isfinite(value)) value = 0;
  // The threshold is half a unit in the last decimal written. With two decimals it is 0.005, so
  // -0.004 becomes plain 0 and prints as "0.00".
  if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.00"
  char buffer[64];
  // to_chars ignores the locale, so the decimal mark stays a point and cannot be mistaken for the
  // comma between x and y. It writes no terminating null, hence the append up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

// Alpha is left out here; callers that need it write it separately, through colourText or opacity.
std::string hex(const Colour& c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const double v : {c.r, c.g, c.b}) {
    // Clamping first keeps the byte within 0 to 255, so both digit lookups stay inside the table.
    // A channel of 0.5 gives 127.5, rounds to 128 and is written as "80".
    const int byte = static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// "#rrggbb", with "/alpha" after it for a colour not opaque.
void colourText(std::string& out, const Colour& c) {
  out += hex(c);
  if (c.a < 1) {
    out += '/';
    number(out, c.a);
  }
}

// Two points come out as "1.00,2.00 3.50,4.00", a form that also suits the SVG points attribute.
// An empty list appends nothing.
void points(std::string& out, const std::vector<ViewPoint>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ' ';
    number(out, list[i].x);
    out += ',';
    number(out, list[i].y);
  }
}

// Works byte by byte, which leaves UTF-8 intact: no byte of a multibyte character equals one of
// these ASCII characters.
void escaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// The names double as the values of SVG's text-anchor attribute, so changing one alters both
// outputs.
const char* anchorName(TextRun::Anchor anchor) {
  switch (anchor) {
    case TextRun::Anchor::Start: return "start";
    case TextRun::Anchor::Middle: return "middle";
    case TextRun::Anchor::End: return "end";
  }
  return "start";
}

// Writes nothing for an opaque colour, because SVG takes a missing opacity as 1. Otherwise it
// brings its own leading space, so it can follow straight after the previous attribute's closing
// quote.
void opacity(std::string& out, const char* attribute, double alpha) {
  if (alpha >= 1) return;
  out += ' ';
  out += attribute;
  out += "=\"";
  number(out, alpha);
  out += '"';
}

// A negative flight means the item belongs to none, and the attribute is left out.
void flightAttribute(std::string& out, int flight, bool svg) {
  if (flight < 0) return;
  out += svg ? " data-flight=\"" : " flight=";
  out += std::to_string(flight);
  if (svg) out += '"';
}

// An SVG element's start: its tag, its kind as its class, its flight.
void svgElement(std::string& out, const char* tag, DrawKind kind, int flight) {
  // The tag is left open, so the caller must add its own attributes and the closing bracket.
  out += '<';
  out += tag;
  out += " class=\"";
  out += drawKindName(kind);
  out += '"';
  flightAttribute(out, flight, true);
}

}  // namespace

// One header line, then one line per item in list order.
std::string drawListText(const DrawList& list) {
  std::string out = "size " + std::to_string(list.width) + "x" + std::to_string(list.height) + " background " +
                    hex(list.background) + "\n";
  for (const DrawItem& item : list.items) {
    if (const auto* line = std::get_if<Polyline>(&item)) {
      out += "polyline ";
      out += drawKindName(line->kind);
      flightAttribute(out, line->flight, false);
      out += " width=";
      number(out, line->width);
      // The plural also covers an empty list, which leaves nothing after the equals sign.
      out += line->colours.size() == 1 ? " colour=" : " colours=";
      for (std::size_t i = 0; i < line->colours.size(); ++i) {
        if (i > 0) out += ',';
        colourText(out, line->colours[i]);
      }
      out += " points=";
      points(out, line->points);
    } else if (const auto* shape = std::get_if<FilledShape>(&item)) {
      out += "shape ";
      out += drawKindName(shape->kind);
      flightAttribute(out, shape->flight, false);
      out += " fill=";
      colourText(out, shape->fill);
      out += " points=";
      points(out, shape->points);
    } else if (const auto* text = std::get_if<TextRun>(&item)) {
      out += "text ";
      out += drawKindName(text->kind);
      flightAttribute(out, text->flight, false);
      out += " anchor=";
      out += anchorName(text->anchor);
      out += " size=";
      number(out, text->size);
      out += " colour=" + hex(text->colour) + " at=";
      points(out, {text->at});
      out += " \"" + text->text + "\"";
    }
    out += '\n';
  }
  return out;
}

// SVG paints later elements over earlier ones, so the background rectangle comes first and the
// items keep their list order.
std::string drawListSvg(const DrawList& list) {
  const std::string w = std::to_string(list.width), h = std::to_string(list.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
                    "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  out += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
         hex(list.background) + "\"/>\n";
  for (const DrawItem& item : list.items) {
    if (const auto* line = std::get_if<Polyline>(&item)) {
      // The code below reads colours[0], so a line without colours must be skipped before that.
      if (line->colours.empty()) continue;
      const std::string kind(drawKindName(line->kind));
      // Built once because both the polyline and its shade group use it. Colour is not included,
      // as it differs between them.
      std::string stroke = " fill=\"none\" stroke-width=\"";
      number(stroke, line->width);
      stroke += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
      svgElement(out, "polyline", line->kind, line->flight);
      out += " points=\"";
      points(out, line->points);
      out += "\"" + stroke + " stroke=\"" + hex(line->colours[0]) + "\"";
      opacity(out, "stroke-opacity", line->colours[0].a);
      out += "/>\n";
      // An SVG stroke has a single colour here, so a line with one colour per point gets a
      // separate segment between each pair of neighbours, drawn over the polyline. If the counts
      // differ, only the polyline in its first colour remains.
      if (line->colours.size() == line->points.size() && line->colours.size() > 1) {
        // The segments inherit fill, width and caps from the group, so each states only its ends
        // and its colour.
        out += "<g class=\"" + kind + "-shade\"" + stroke + ">\n";
        for (std::size_t i = 0; i + 1 < line->points.size(); ++i) {
          const Colour& a = line->colours[i];
          const Colour& b = line->colours[i + 1];
          // A segment takes the mean of its two end colours, alpha included: red 1 and red 0 give
          // 0.5.
          const Colour mid{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2};
          out += "<line x1=\"";
          number(out, line->points[i].x);
          out += "\" y1=\"";
          number(out, line->points[i].y);
          out += "\" x2=\"";
          number(out, line->points[i + 1].x);
          out += "\" y2=\"";
          number(out, line->points[i + 1].y);
          out += "\" stroke=\"" + hex(mid) + "\"";
          opacity(out, "stroke-opacity", mid.a);
          out += "/>\n";
        }
        out += "</g>\n";
      }
    } else if (const auto* shape = std::get_if<FilledShape>(&item)) {
      // A polygon closes itself, so the first point need not be repeated at the end.
      svgElement(out, "polygon", shape->kind, shape->flight);
      out += " points=\"";
      points(out, shape->points);
      out += "\" fill=\"" + hex(shape->fill) + "\"";
      opacity(out, "fill-opacity", shape->fill.a);
      out += "/>\n";
    } else if (const auto* text = std::get_if<TextRun>(&item)) {
      svgElement(out, "text", text->kind, text->flight);
      out += " x=\"";
      number(out, text->at.x);
      out += "\" y=\"";
      number(out, text->at.y);
      out += "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"";
      number(out, text->size);
      out += "\" text-anchor=\"";
      out += anchorName(text->anchor);
      out += "\" fill=\"" + hex(text->colour) + "\"";
      opacity(out, "fill-opacity", text->colour.a);
      out += ">";
      // Escaping keeps an ampersand or angle bracket in the label from being read as markup.
      escaped(out, text->text);
      out += "</text>\n";
    }
  }
  out += "</svg>\n";
  return out;
}

}  // namespace boomerang
