#include "host/window/ReadoutPanel.h"

#include <algorithm>

#include "host/common/Cp437.h"

namespace boomerang {

namespace {

constexpr int kCell = 8;
const Rgb kText = kPcColours[7];
const Rgb kVerdict = kPcColours[14];
const Rgb kBand{0, 0, 0};
constexpr std::uint8_t kBandAlpha = 192;

// The font's size multiple for a picture of this height: one more for every
// 400 rows, so the text grows with the picture as the screen's own does.
int textScale(const PictureRect& picture) { return std::max(1, picture.height / 400); }

int barWidth(const PictureRect& picture, int outputWidth) { return std::min(picture.x, outputWidth - picture.x - picture.width); }

// The largest scale, up to the picture's, at which a bar of `width` pixels
// still holds 12 characters between its margins (a 1080-row picture's bars
// take the font at twice its size); longer lines wrap.
int barScale(const PictureRect& picture, int width) {
  int scale = textScale(picture);
  while (scale > 1 && width / (kCell * scale) < 14) --scale;
  return scale;
}

// Lines of `text` wrapped to `columns`, each with its ink; the lines after
// the first are indented by one column, so each item reads as one.
void addWrapped(std::vector<std::pair<std::string, Rgb>>& rows, const std::string& text, std::size_t columns, Rgb ink) {
  if (textColumns(text) <= columns || columns < 2) {
    rows.emplace_back(text, ink);
    return;
  }
  bool first = true;
  for (std::string& piece : wrapText(text, columns - 1)) {
    rows.emplace_back(first ? std::move(piece) : " " + piece, ink);
    first = false;
  }
}

void addRows(ReadoutDrawing& drawing, const std::vector<std::pair<std::string, Rgb>>& rows, int x, int y, int scale) {
  for (const auto& [text, ink] : rows) {
    drawing.runs.push_back({x, y, scale, cp437Text(text), ink});
    y += kCell * scale + scale * 2;
  }
}

}  // namespace

std::string cp437Text(std::string_view utf8) {
  std::string out;
  for (const char32_t code : codePoints(utf8)) {
    const std::optional<std::uint8_t> c = code < 0x20 ? std::nullopt : unicodeToCp437(code);
    out += static_cast<char>(c.value_or('?'));
  }
  return out;
}

bool readoutBarsFit(const PictureRect& picture, int outputWidth) {
  return barWidth(picture, outputWidth) >= kCell * (kReadoutBarColumns + 2);
}

ReadoutDrawing layoutReadout(const ReadoutText& text, const PictureRect& picture, int outputWidth, bool overlayWanted) {
  ReadoutDrawing drawing;
  if (text.empty()) return drawing;
  if (readoutBarsFit(picture, outputWidth)) {
    drawing.place = ReadoutDrawing::Place::Bars;
    const int width = barWidth(picture, outputWidth);
    const int scale = barScale(picture, width);
    const int margin = kCell * scale;
    const auto columns = static_cast<std::size_t>((width - 2 * margin) / (kCell * scale));
    std::vector<std::pair<std::string, Rgb>> left, right;
    for (const std::string& line : text.launch) addWrapped(left, line, columns, kText);
    for (const std::string& line : text.flight) addWrapped(right, line, columns, kText);
    if (text.verdict) {
      right.emplace_back("", kText);
      addWrapped(right, *text.verdict, columns, kVerdict);
    }
    addRows(drawing, left, picture.x - width + margin, picture.y + margin, scale);
    addRows(drawing, right, picture.x + picture.width + margin, picture.y + margin, scale);
    return drawing;
  }
  if (!overlayWanted) return drawing;
  // A band across the bottom of the picture: the launch values on one row,
  // the flight's figures on the next, the verdict last.
  drawing.place = ReadoutDrawing::Place::Overlay;
  const int scale = textScale(picture);
  const auto columns = static_cast<std::size_t>(std::max(1, picture.width / (kCell * scale) - 2));
  std::vector<std::pair<std::string, Rgb>> rows;
  const auto joined = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "  ") + line;
    return all;
  };
  if (!text.launch.empty()) addWrapped(rows, joined(text.launch), columns, kText);
  if (!text.flight.empty()) addWrapped(rows, joined(text.flight), columns, kText);
  if (text.verdict) addWrapped(rows, *text.verdict, columns, kVerdict);
  const int rowHeight = kCell * scale + scale * 2;
  const int height = std::min(picture.height, static_cast<int>(rows.size()) * rowHeight + 2 * scale * 2);
  const PictureRect band{picture.x, picture.y + picture.height - height, picture.width, height};
  drawing.boxes.push_back({band, kBand, kBandAlpha});
  addRows(drawing, rows, picture.x + kCell * scale, band.y + scale * 2 + scale, scale);
  return drawing;
}

}  // namespace boomerang
