#include "host/window/ReadoutPanel.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/common/Cp437.h"

namespace boomerang {

namespace {

// A bar holds the readout when this line fits in it beside its margins; the
// longer lines wrap.
constexpr const char* kBarReference = "Velocity 50 m/s";

const Rgb kBand{0, 0, 0};
constexpr std::uint8_t kBandAlpha = 192;
constexpr std::uint8_t kCornerAlpha = 160;

// The largest readout row: two thirds of the screen's text row.
int maximumRow(int pictureHeight) { return std::max(readoutMinimumRow(pictureHeight), pictureHeight * 2 / 75); }

int margin(int row) { return row / 2; }

struct Row {
  int indent = 0;
  std::string text;
  Rgb ink;
};

// A line as rows of at most `pixels`: whole where it fits, else wrapped with
// the rows after the first indented, so that each item reads as one.
void addWrapped(std::vector<Row>& rows, const std::string& text, int pixels, int indent, Rgb ink,
                const ReadoutFont& font) {
  if (font.width(text) <= pixels || pixels <= indent) {
    rows.push_back({0, text, ink});
    return;
  }
  bool first = true;
  for (std::string& piece : wrapToPixels(text, pixels - indent, font)) {
    rows.push_back({first ? 0 : indent, std::move(piece), ink});
    first = false;
  }
}

void addRows(ReadoutDrawing& drawing, const std::vector<Row>& rows, int x, int y, int pitch, int size) {
  for (const Row& row : rows) {
    if (!row.text.empty()) drawing.runs.push_back({x + row.indent, y, row.text, row.ink, size});
    y += pitch;
  }
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : "   ") + line;
  return all;
}

// Whether the screen's picture under the output rectangle `box` (with a
// source pixel more around it) is all one colour.
bool blankUnder(const RgbImage& screen, const PictureRect& picture, const PictureRect& box) {
  if (screen.width <= 0 || screen.height <= 0 || picture.width <= 0 || picture.height <= 0) return false;
  const auto sourceX = [&](int x) { return static_cast<int>(static_cast<long long>(x - picture.x) * screen.width / picture.width); };
  const auto sourceY = [&](int y) { return static_cast<int>(static_cast<long long>(y - picture.y) * screen.height / picture.height); };
  const int x0 = std::max(0, sourceX(box.x) - 1), x1 = std::min(screen.width - 1, sourceX(box.x + box.width) + 1);
  const int y0 = std::max(0, sourceY(box.y) - 1), y1 = std::min(screen.height - 1, sourceY(box.y + box.height) + 1);
  const Rgb background = screen.at(x0, y0);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!(screen.at(x, y) == background)) return false;
    }
  }
  return true;
}

// The hint or note: below the picture, above it, at the foot of a side bar
// below what the bar holds (`barsUsedTo`: the lowest row the readout took in
// each bar, or none), or in a blank corner of the picture.
void placeNote(ReadoutDrawing& drawing, const std::string& text, const PictureRect& picture, int outputWidth,
               int outputHeight, const RgbImage& screen, ReadoutFont& font, const int* barsUsedTo) {
  const int row = readoutMinimumRow(picture.height);
  font.setRowHeight(row);
  const int pitch = font.rowHeight();
  const int m = margin(row);
  const int w = font.width(text);
  const int below = outputHeight - (picture.y + picture.height);
  if (w + 2 * m <= outputWidth) {
    for (const auto& [space, top] : {std::pair{below, picture.y + picture.height}, std::pair{picture.y, 0}}) {
      if (space < pitch + m / 2) continue;
      drawing.runs.push_back({(outputWidth - w) / 2, top + (space - pitch) / 2, text, kReadoutNoteInk, row});
      drawing.note = ReadoutDrawing::Note::Outside;
      return;
    }
  }
  const int left = picture.x, right = outputWidth - picture.x - picture.width;
  const int bottom = picture.y + picture.height - m;
  // The left bar first: it holds only the five values.
  for (const auto& [bar, x, usedTo] : {std::tuple{left, 0, barsUsedTo ? barsUsedTo[0] : 0},
                                        std::tuple{right, picture.x + picture.width, barsUsedTo ? barsUsedTo[1] : 0}}) {
    const int inner = bar - 2 * m;
    if (inner <= 0) continue;
    const std::vector<std::string> pieces = wrapToPixels(text, inner, font);
    const bool fits = std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return font.width(p) <= inner; });
    const int top = bottom - static_cast<int>(pieces.size()) * pitch;
    if (!fits || top < std::max(usedTo + pitch, picture.y + m)) continue;
    std::vector<Row> rows;
    for (const std::string& piece : pieces) rows.push_back({0, piece, kReadoutNoteInk});
    addRows(drawing, rows, x + m, top, pitch, row);
    drawing.note = ReadoutDrawing::Note::Outside;
    return;
  }
  // A small box in a corner that shows only the screen's background.
  const int pad = std::max(2, row / 4);
  const int bw = w + 2 * pad, bh = pitch + 2 * pad;
  if (bw > picture.width || bh > picture.height) return;
  const int rightX = picture.x + picture.width - bw, bottomY = picture.y + picture.height - bh;
  // The top corners first: the bottom row holds the screen's messages.
  for (const auto& [x, y] : {std::pair{rightX, picture.y}, std::pair{rightX, bottomY}, std::pair{picture.x, picture.y},
                             std::pair{picture.x, bottomY}}) {
    const PictureRect box{x, y, bw, bh};
    if (!blankUnder(screen, picture, box)) continue;
    drawing.boxes.push_back({box, kBand, kCornerAlpha});
    drawing.runs.push_back({x + pad, y + pad, text, kReadoutNoteInk, row});
    drawing.note = ReadoutDrawing::Note::Corner;
    return;
  }
}

}  // namespace

int readoutMinimumRow(int pictureHeight) { return std::max(kMinimumReadoutRow, (pictureHeight + 49) / 50); }

int readoutBarWidth(int pictureHeight, ReadoutFont& font) {
  const int row = readoutMinimumRow(pictureHeight);
  return font.widthAtRow(kBarReference, row) + 2 * margin(row) + 1;
}

std::vector<std::string> wrapToPixels(const std::string& line, int pixels, const ReadoutFont& font) {
  // wrapText's rule, measured in pixels.
  const auto width = [&font](std::string_view piece) { return static_cast<std::size_t>(std::max(0, font.width(piece))); };
  return wrapText(line, static_cast<std::size_t>(std::max(0, pixels)), width);
}

ReadoutDrawing layoutReadout(const ReadoutScene& scene, const PictureRect& picture, int outputWidth, int outputHeight,
                             const RgbImage& screen, ReadoutFont& font) {
  ReadoutDrawing drawing;
  if (picture.width <= 0 || picture.height <= 0) return drawing;
  const ReadoutText& text = scene.text;
  const int bar = std::min(picture.x, outputWidth - picture.x - picture.width);
  const int low = readoutMinimumRow(picture.height);
  int barsUsedTo[2] = {0, 0};
  int* usedTo = nullptr;
  if (!text.empty()) {
    // The largest rows at which the bars hold the readout, if any do.
    int row = 0;
    for (int r = maximumRow(picture.height); r >= low && row == 0; --r) {
      if (font.widthAtRow(kBarReference, r) + 2 * margin(r) <= bar) row = r;
    }
    if (row > 0) {
      drawing.place = ReadoutDrawing::Place::Bars;
      font.setRowHeight(row);
      const int pitch = font.rowHeight();
      const int m = margin(row);
      const int inner = bar - 2 * m;
      const int indent = m;
      drawing.rowHeight = pitch;
      std::vector<Row> leftRows, rightRows;
      for (const std::string& line : text.launch) addWrapped(leftRows, line, inner, indent, kReadoutInk, font);
      const int top = picture.y + m;
      int y = top;
      if (text.heading) {
        addWrapped(rightRows, *text.heading, inner, indent, kReadoutHeadingInk, font);
        addRows(drawing, rightRows, picture.x + picture.width + m, y, pitch, row);
        y += static_cast<int>(rightRows.size()) * pitch + m / 2;
        drawing.boxes.push_back({{picture.x + picture.width + m, y, inner, std::max(1, row / 12)}, kReadoutRuleInk, 255});
        y += m;
        rightRows.clear();
      }
      for (const std::string& line : text.flight) addWrapped(rightRows, line, inner, indent, kReadoutInk, font);
      if (text.verdict) {
        rightRows.push_back({0, "", kReadoutInk});
        addWrapped(rightRows, *text.verdict, inner, indent, kReadoutVerdictInk, font);
      }
      addRows(drawing, leftRows, picture.x - bar + m, top, pitch, row);
      addRows(drawing, rightRows, picture.x + picture.width + m, y, pitch, row);
      barsUsedTo[0] = top + static_cast<int>(leftRows.size()) * pitch;
      barsUsedTo[1] = y + static_cast<int>(rightRows.size()) * pitch;
      usedTo = barsUsedTo;
    } else if (scene.overlayWanted) {
      // A band across the picture, its foot on the top of the screen's last
      // text row, which stays clear: the launch values, the heading, the
      // figures, the verdict.
      drawing.place = ReadoutDrawing::Place::Overlay;
      font.setRowHeight(low);
      const int pitch = font.rowHeight();
      const int m = margin(low);
      drawing.rowHeight = pitch;
      const int inner = picture.width - 2 * m;
      std::vector<Row> rows;
      if (!text.launch.empty()) addWrapped(rows, joined(text.launch), inner, m, kReadoutInk, font);
      if (text.heading) addWrapped(rows, *text.heading, inner, m, kReadoutHeadingInk, font);
      if (!text.flight.empty()) addWrapped(rows, joined(text.flight), inner, m, kReadoutInk, font);
      if (text.verdict) addWrapped(rows, *text.verdict, inner, m, kReadoutVerdictInk, font);
      const int foot = picture.y + picture.height * (kRows - 1) / kRows;
      const int height = std::min(foot - picture.y, static_cast<int>(rows.size()) * pitch + m);
      const PictureRect band{picture.x, foot - height, picture.width, height};
      drawing.boxes.push_back({band, kBand, kBandAlpha});
      addRows(drawing, rows, picture.x + m, band.y + m / 2, pitch, low);
    }
  }
  const std::string hint = kReadoutHint;
  const std::string* note = scene.note ? &*scene.note : nullptr;
  if (note == nullptr && !text.empty() && drawing.place == ReadoutDrawing::Place::None) note = &hint;
  if (note != nullptr) placeNote(drawing, *note, picture, outputWidth, outputHeight, screen, font, usedTo);
  return drawing;
}

ReadoutDrawing layoutStudyReadout(const std::vector<std::string>& lines, const std::vector<std::string>& hint,
                                  const std::optional<std::string>& note, int outputWidth, int outputHeight,
                                  ReadoutFont& font) {
  ReadoutDrawing drawing;
  if (outputWidth <= 0 || outputHeight <= 0) return drawing;
  const int row = readoutMinimumRow(outputHeight);
  font.setRowHeight(row);
  const int pitch = font.rowHeight();
  const int m = margin(row);
  // At most two fifths of the view wide, so that the legend keeps its corner.
  const int inner = std::max(row * 4, outputWidth * 2 / 5 - 2 * m);
  // A translucent box of rows at the view's right edge, its top at `top`
  // or, with none, its foot on the view's foot.
  const auto box = [&](const std::vector<Row>& rows, std::optional<int> top) {
    if (rows.empty()) return;
    int widest = 0;
    for (const Row& r : rows) widest = std::max(widest, r.indent + font.width(r.text));
    const int w = std::min(outputWidth, widest + 2 * m);
    const int h = std::min(outputHeight, static_cast<int>(rows.size()) * pitch + m);
    const PictureRect rect{std::max(0, outputWidth - w - m), top ? *top : std::max(0, outputHeight - h - m), w, h};
    drawing.boxes.push_back({rect, kBand, kBandAlpha});
    addRows(drawing, rows, rect.x + m, rect.y + m / 2, pitch, row);
  };
  // The replay's readout and a screenshot's note in the top right corner.
  std::vector<Row> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    addWrapped(rows, lines[i], inner, m, i == 0 ? kReadoutHeadingInk : kReadoutInk, font);
  }
  if (note) addWrapped(rows, *note, inner, m, kReadoutVerdictInk, font);
  box(rows, m);
  // The keys in the bottom right one.
  std::vector<Row> keys;
  for (const std::string& line : hint) addWrapped(keys, line, inner, m, kReadoutNoteInk, font);
  box(keys, std::nullopt);
  drawing.place = rows.empty() ? ReadoutDrawing::Place::None : ReadoutDrawing::Place::Overlay;
  drawing.note = note ? ReadoutDrawing::Note::Corner : ReadoutDrawing::Note::None;
  drawing.rowHeight = pitch;
  return drawing;
}

}  // namespace boomerang
