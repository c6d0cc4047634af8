// Composing a terminal frame from the display.
#include "host/terminal/TerminalFrame.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/common/Cp437.h"
#include "host/terminal/GraphicsText.h"

namespace boomerang {

namespace {

// Words of the message on as few centred rows as the width allows.
void writeMessage(TerminalFrame& frame, const std::vector<std::string>& paragraphs) {
  // Greedy wrapping: a word joins the line if it and one space still fit. At width 10, "press" and
  // "Ctrl-C" would need 5 + 1 + 6 = 12, so "Ctrl-C" opens a new line. Each paragraph starts on a
  // line of its own.
  std::vector<std::string> lines;
  // At least 1, so that a frame with no columns still gives a usable width.
  const auto width = static_cast<std::size_t>(std::max(frame.columns, 1));
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      std::size_t end = paragraph.find(' ', at);
      if (end == std::string::npos) end = paragraph.size();
      const std::string word = paragraph.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    lines.push_back(line);
  }
  // With more lines than rows the message starts at row 0 and its end is dropped.
  const int top = std::max(0, (frame.rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < frame.rows; ++i) {
    // A single word wider than the frame is not split by the wrapping, so it is cut here to stay
    // inside the row.
    const int length = std::min<int>(static_cast<int>(lines[i].size()), frame.columns);
    const int left = (frame.columns - length) / 2;
    for (int j = 0; j < length; ++j) frame.at(top + i, left + j).glyph = static_cast<unsigned char>(lines[i][j]);
  }
}

void tooSmall(TerminalFrame& frame) {
  writeMessage(frame, {"terminal too small: need " + std::to_string(kMinColumns) + " x " + std::to_string(kMinRows) +
                           ", have " + std::to_string(frame.columns) + " x " + std::to_string(frame.rows),
                       "Make it larger, or press Ctrl-C to quit."});
}

// Whether the last row holds anything: a visible character, or a background
// that sets it apart from the row above.
bool lastRowUsed(const Display& display, int width) {
  // A row of blanks in the same background as the row above counts as empty, since leaving it out
  // loses nothing but height. The comparison is made column by column.
  for (int column = 1; column <= width; ++column) {
    const Cell& cell = display.cell(kRows, column);
    if (hasInk(cell.character) || backgroundOf(cell.attribute) != backgroundOf(display.cell(kRows - 1, column).attribute)) {
      return true;
    }
  }
  return false;
}

// The text screen in its box: 80 columns wide, a 40-column screen in the
// middle of them. Returns the cells it covers.
CellRect composeText(const Display& display, TerminalFrame& frame, const CellRect& box) {
  const int width = display.width == 40 ? 40 : 80;
  const int shownRows = box.rows;
  // Short of a row, the screen leaves out its last row, which is nearly
  // always empty; when it is not, the first row goes unless the cursor is there.
  int first = 1;
  if (shownRows < kRows && lastRowUsed(display, width) && !(display.cursorVisible && display.cursorRow == 1)) {
    first = kRows - shownRows + 1;
  }
  const int top = box.top;
  const int left = box.left + (box.columns - width) / 2;
  for (int row = first; row < first + shownRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = display.cell(row, column);
      frame.at(top + row - first, left + column - 1) = {cp437ToUnicode(cell.character),
                                                         static_cast<std::uint8_t>(foregroundOf(cell.attribute)),
                                                         static_cast<std::uint8_t>(backgroundOf(cell.attribute)),
                                                         blinks(cell.attribute), false};
    }
  }
  if (display.cursorVisible && display.cursorRow >= first && display.cursorRow < first + shownRows &&
      display.cursorColumn >= 1 && display.cursorColumn <= width) {
    frame.cursorVisible = true;
    frame.cursorRow = top + display.cursorRow - first;
    frame.cursorColumn = left + display.cursorColumn - 1;
    frame.cursorShape = display.cursorShape;
  }
  return {top, left, shownRows, width};
}

// The colour that stands for a block of pixels: the most frequent lit colour
// (ties to the higher number), the background only where nothing is lit, so
// that thin lines survive scaling down.
std::uint8_t poolBlock(const PixelPlane& pixels, int x0, int x1, int y0, int y1) {
  std::array<int, 4> counts{};
  for (int y = y0; y < y1; ++y) {
    // The mask keeps the index within the four counters.
    for (int x = x0; x < x1; ++x) ++counts[pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] & 3];
  }
  int best = 0;
  for (int colour = 1; colour < 4; ++colour) {
    // While best is 0 the first lit colour is taken however few pixels it has, and after that >=
    // lets a higher number win a tie. Counts of 60, 2, 2, 1 for colours 0 to 3 give colour 2.
    if (counts[colour] > 0 && (best == 0 || counts[colour] >= counts[best])) best = colour;
  }
  return static_cast<std::uint8_t>(best);
}

// The source range [first, last) of dot i of n over `size` pixels, never empty.
std::pair<int, int> sourceRange(int i, int n, int size) {
  const int first = i * size / n;
  const int last = std::max(first + 1, (i + 1) * size / n);
  return {std::min(first, size - 1), std::min(last, size)};
}

// The characters of the runs in the area, each run unbroken from where its
// first character was; a run that would fall on a row another one already
// holds takes the next free row; with no row free, the later line wins.
void placeText(const std::vector<TextRun>& runs, const GraphicsArea& area, int top, int left,
               const std::array<int, 4>& shown, TerminalFrame& frame) {
  // Rows and columns count from 0 inside the area, except textRow, which is the run's row on the
  // display; last is one past the run's end.
  struct Placed {
    int textRow, row, first, last;
  };
  std::vector<Placed> placed;
  for (const TextRun& run : runs) {
    // Cut to the area's width, which also keeps the upper bound of the clamp below from falling
    // under its lower one.
    const int length = std::min(static_cast<int>(run.characters.size()), area.columns);
    int column = (run.column - 1) * 8 * area.columns / kGraphicsWidth;
    column = std::clamp(column, 0, area.columns - length);
    // Scales the middle of the text row, 4 pixels down, not its top edge. For row 13 on 200 pixel
    // rows and 24 cell rows, 100 * 24 / 200 gives 12.
    int wanted = ((run.row - 1) * 8 + 4) * area.rows / kGraphicsHeight;
    // Lines of text written one under the other keep even spacing, not the
    // uneven gaps of the scaled rows.
    for (const Placed& p : placed) {
      // Relies on the runs coming from top to bottom, so that the row above is already placed.
      // With 30 cell rows, text row 12 falls on 13 and row 13 would scale to 15; following its
      // neighbour it takes 14 instead.
      if (p.textRow == run.row - 1) wanted = p.row + std::max(1, area.rows / kRows);
    }
    wanted = std::min(wanted, area.rows - 1);
    // Runs may share a row as long as their column ranges do not overlap, and rows outside the
    // area are never free.
    const auto free = [&](int row) {
      if (row < 0 || row >= area.rows) return false;
      return std::none_of(placed.begin(), placed.end(), [&](const Placed& p) {
        return p.row == row && p.first < column + length && column < p.last;
      });
    };
    // Stays at wanted if none of the three candidates is free, and the characters then overwrite
    // those already there.
    int row = wanted;
    for (const int candidate : {wanted, wanted + 1, wanted - 1}) {
      if (free(candidate)) {
        row = candidate;
        break;
      }
    }
    // Recorded even after a clash, because the next text row takes its spacing from here.
    placed.push_back({run.row, row, column, column + length});
    for (int i = 0; i < length; ++i) {
      frame.at(top + row, left + column + i) = {cp437ToUnicode(run.characters[static_cast<std::size_t>(i)]),
                                                static_cast<std::uint8_t>(shown[3]),
                                                static_cast<std::uint8_t>(shown[0]), false, false};
    }
  }
}

void composeGraphics(const Display& display, TerminalFrame& frame, PixelMode mode, const GraphicsArea& area,
                     const CellRect& at) {
  const std::array<int, 4> shown = graphicsColourNumbers(display);
  const int top = at.top;
  const int left = at.left;

  const std::vector<TextRun> runs = graphicsTextRuns(display);
  PixelPlane pixels = display.pixels;
  eraseGlyphs(runs, pixels);

  const CellShape shape = cellShape(mode);
  const int dotColumns = area.columns * shape.width;
  const int dotRows = area.rows * shape.height;
  std::vector<std::pair<int, int>> xs(static_cast<std::size_t>(dotColumns));
  for (int i = 0; i < dotColumns; ++i) xs[static_cast<std::size_t>(i)] = sourceRange(i, dotColumns, kGraphicsWidth);
  std::array<std::uint8_t, 8> dots{};
  const auto dotCount = static_cast<std::size_t>(shape.width * shape.height);
  for (int row = 0; row < area.rows; ++row) {
    for (int column = 0; column < area.columns; ++column) {
      for (int dy = 0; dy < shape.height; ++dy) {
        const auto [y0, y1] = sourceRange(row * shape.height + dy, dotRows, kGraphicsHeight);
        for (int dx = 0; dx < shape.width; ++dx) {
          const auto [x0, x1] = xs[static_cast<std::size_t>(column * shape.width + dx)];
          dots[static_cast<std::size_t>(dy * shape.width + dx)] = poolBlock(pixels, x0, x1, y0, y1);
        }
      }
      const EncodedCell cell = encodeCell(mode, std::span(dots.data(), dotCount));
      frame.at(top + row, left + column) = {cell.glyph, static_cast<std::uint8_t>(shown[cell.ink]),
                                            static_cast<std::uint8_t>(shown[cell.paper]), false, false};
    }
  }
  placeText(runs, area, top, left, shown, frame);
}

}  // namespace

// The cell count uses the members, already raised to 0, not the raw arguments, so a negative size
// gives an empty frame. This needs columns and rows to be declared before cells.
TerminalFrame::TerminalFrame(int c, int r)
    : columns(std::max(c, 0)), rows(std::max(r, 0)), cells(static_cast<std::size_t>(columns * rows)) {}

GraphicsArea graphicsArea(int terminalColumns, int terminalRows, PixelMode mode) {
  const CellShape shape = cellShape(mode);
  const int exactColumns = kGraphicsWidth / shape.width;
  const int exactRows = kGraphicsHeight / shape.height;
  // One dot per pixel, with no scaling, is chosen only if the dots are square and the whole
  // picture fits.
  if (squareDots(mode) && terminalColumns >= exactColumns && terminalRows >= exactRows) {
    return {exactColumns, exactRows, true};
  }
  // Keeps a 4:3 picture on cells taken as twice as tall as wide, which is 8 columns to 3 rows. An
  // 80 x 24 terminal gives 24 * 8 / 3 = 64 columns, if exactColumns allows, and then 24 rows. The
  // + 4 rounds the row count to the nearest.
  const int columns = std::min({terminalColumns, terminalRows * 8 / 3, exactColumns});
  const int rows = std::min(terminalRows, (columns * 3 + 4) / 8);
  return {columns, rows, false};
}

TerminalLayout terminalLayout(int terminalColumns, int terminalRows, PixelMode mode) {
  TerminalLayout layout;
  const GraphicsArea beside = graphicsArea(terminalColumns - kReadoutMinColumns, terminalRows, mode);
  const GraphicsArea under = graphicsArea(terminalColumns, terminalRows - kReadoutUnderRows, mode);
  layout.readoutBeside = beside.columns >= under.columns;
  const GraphicsArea area = layout.readoutBeside ? beside : under;
  layout.plotArea = area;
  if (layout.readoutBeside) {
    const int readoutColumns = std::min(terminalColumns - area.columns, kReadoutMaxColumns);
    layout.plot = {(terminalRows - area.rows) / 2, (terminalColumns - area.columns - readoutColumns) / 2, area.rows,
                   area.columns};
    layout.readout = {layout.plot.top, layout.plot.right(), terminalRows - layout.plot.top, readoutColumns};
  } else {
    layout.plot = {(terminalRows - area.rows - kReadoutUnderRows) / 2, (terminalColumns - area.columns) / 2, area.rows,
                   area.columns};
  }
  const int textRows = std::min(kRows, terminalRows);
  const int textColumns = std::min(80, terminalColumns);
  layout.text = {std::clamp(layout.plot.top + (area.rows - textRows) / 2, 0, terminalRows - textRows),
                 std::clamp(layout.plot.left + (area.columns - textColumns) / 2, 0, terminalColumns - textColumns),
                 textRows, textColumns};
  if (!layout.readoutBeside) {
    const int left = std::min(layout.plot.left, layout.text.left);
    const int right = std::max(layout.plot.right(), layout.text.right());
    layout.readout = {layout.plot.bottom(), left, terminalRows - layout.plot.bottom(), right - left};
  }
  return layout;
}

namespace {

// The readout's lines for a box: beside the screen one value a line, under it
// the launch values on one line and the figures on the next. What does not
// fit goes, the launch values first, then the figures; the verdict and the
// heading that says whose figures they are stay.
std::vector<std::string> readoutRows(const ReadoutText& readout, int columns, int rows, bool beside) {
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  const auto wrapped = [&](const std::string& line, std::vector<std::string>& into) {
    for (std::string& piece : wrapText(line, width)) into.push_back(std::move(piece));
  };
  const auto joined = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "  ") + line;
    return all;
  };
  std::vector<std::string> launch, heading, flight, verdict;
  const std::string rule = "\u2500\u2500";
  if (beside) {
    for (const std::string& line : readout.launch) wrapped(line, launch);
    if (readout.heading) {
      std::string full;
      for (std::size_t i = 0; i < width; ++i) full += "\u2500";
      heading.push_back(full);
      wrapped(*readout.heading, heading);
    }
    for (const std::string& line : readout.flight) wrapped(line, flight);
  } else {
    if (!readout.launch.empty()) wrapped(joined(readout.launch), launch);
    if (readout.heading) wrapped(rule + " " + *readout.heading, heading);
    if (!readout.flight.empty()) wrapped(joined(readout.flight), flight);
  }
  if (readout.verdict) wrapped(*readout.verdict, verdict);

  // Beside, a blank row after the launch values (where no rule follows) and
  // before the verdict.
  const auto assemble = [&] {
    std::vector<std::string> out;
    const auto add = [&](const std::vector<std::string>& part, bool blankBefore) {
      if (part.empty()) return;
      if (beside && blankBefore && !out.empty()) out.emplace_back();
      out.insert(out.end(), part.begin(), part.end());
    };
    add(launch, false);
    add(heading, false);
    add(flight, heading.empty());
    add(verdict, true);
    return out;
  };
  std::vector<std::string> out = assemble();
  if (static_cast<int>(out.size()) > rows) {
    launch.clear();
    out = assemble();
  }
  if (static_cast<int>(out.size()) > rows) {
    flight.clear();
    out = assemble();
  }
  if (static_cast<int>(out.size()) > rows) out.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return out;
}

void writeRows(TerminalFrame& frame, const std::vector<std::string>& rows, const CellRect& box) {
  for (std::size_t i = 0; i < rows.size() && box.top + static_cast<int>(i) < box.bottom(); ++i) {
    int column = box.left;
    for (const char32_t code : codePoints(rows[i])) {
      if (column >= box.right()) break;
      frame.at(box.top + static_cast<int>(i), column++).glyph = code;
    }
  }
}

// The narrowest box worth a readout: room for "1.2 m at 6.6 s".
constexpr int kReadoutLeast = 14;

}  // namespace

TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows, PixelMode mode,
                           const ReadoutText& readout) {
  TerminalFrame frame(terminalColumns, terminalRows);
  if (!terminalFits(frame.columns, frame.rows)) {
    tooSmall(frame);
    return frame;
  }
  const TerminalLayout layout = terminalLayout(frame.columns, frame.rows, mode);
  CellRect screen;
  if (display.screenKind == ScreenKind::Graphics) {
    composeGraphics(display, frame, mode, layout.plotArea, layout.plot);
    screen = layout.plot;
  } else {
    screen = composeText(display, frame, layout.text);
  }
  if (readout.empty()) return frame;
  // The part of the readout's place that the screen leaves free, a blank
  // column or two away from it.
  CellRect box = layout.readout;
  if (layout.readoutBeside) {
    const int left = std::max(box.left, screen.right()) + (box.columns > 20 ? 2 : 1);
    box.columns = box.right() - left;
    box.left = left;
  } else {
    const int top = std::max(box.top, screen.bottom());
    box.rows = box.bottom() - top;
    box.top = top;
    box.left += 1;
    box.columns -= 2;
  }
  if (box.columns < kReadoutLeast || box.rows < 1) return frame;
  writeRows(frame, readoutRows(readout, box.columns, box.rows, layout.readoutBeside), box);
  return frame;
}

}  // namespace boomerang
