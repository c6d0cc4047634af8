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

void composeText(const Display& display, TerminalFrame& frame) {
  const int width = display.width == 40 ? 40 : 80;
  // Any rows beyond kRows become the margins above and below, through top.
  const int shownRows = std::min(kRows, frame.rows);
  // Short of a row, the screen leaves out its last row, which is nearly
  // always empty; when it is not, the first row goes unless the cursor is there.
  int first = 1;
  if (shownRows < kRows && lastRowUsed(display, width) && !(display.cursorVisible && display.cursorRow == 1)) {
    // Moves the window down so that it ends on the last row: with 24 of 25 rows shown, first
    // becomes 2 and rows 2 to 25 appear.
    first = kRows - shownRows + 1;
  }
  const int top = (frame.rows - shownRows) / 2;
  const int left = (frame.columns - width) / 2;
  // Display cells count from 1 and frame cells from 0, hence the column - 1 and the row - first
  // below. The frame must be at least width columns wide, or left would be negative; composeScreen
  // comes here only after terminalFits has agreed.
  for (int row = first; row < first + shownRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = display.cell(row, column);
      frame.at(top + row - first, left + column - 1) = {cp437ToUnicode(cell.character),
                                                         static_cast<std::uint8_t>(foregroundOf(cell.attribute)),
                                                         static_cast<std::uint8_t>(backgroundOf(cell.attribute)),
                                                         blinks(cell.attribute), false};
    }
  }
  // A cursor on a row or column that is not shown leaves the frame's cursor settings untouched,
  // rather than pointing outside the copied area.
  if (display.cursorVisible && display.cursorRow >= first && display.cursorRow < first + shownRows &&
      display.cursorColumn >= 1 && display.cursorColumn <= width) {
    frame.cursorVisible = true;
    frame.cursorRow = top + display.cursorRow - first;
    frame.cursorColumn = left + display.cursorColumn - 1;
    frame.cursorShape = display.cursorShape;
  }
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

void composeGraphics(const Display& display, TerminalFrame& frame, PixelMode mode) {
  const GraphicsArea area = graphicsArea(frame.columns, frame.rows, mode);
  const std::array<int, 4> shown = graphicsColourNumbers(display);
  const int top = (frame.rows - area.rows) / 2;
  const int left = (frame.columns - area.columns) / 2;

  // The runs are found on the untouched display and then erased from a copy. Left in, the glyphs'
  // pixels would also be drawn as dots around the characters that placeText puts down.
  const std::vector<TextRun> runs = graphicsTextRuns(display);
  PixelPlane pixels = display.pixels;
  eraseGlyphs(runs, pixels);

  const CellShape shape = cellShape(mode);
  const int dotColumns = area.columns * shape.width;
  const int dotRows = area.rows * shape.height;
  // The horizontal ranges are the same for every row of dots, so they are worked out once.
  std::vector<std::pair<int, int>> xs(static_cast<std::size_t>(dotColumns));
  for (int i = 0; i < dotColumns; ++i) xs[static_cast<std::size_t>(i)] = sourceRange(i, dotColumns, kGraphicsWidth);
  // Room for the dots of one cell, row by row from the top left. A cell shape may have no more
  // than 8 dots; encodeCell is given only the dotCount in use.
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
  // Has to come after the dots, since it replaces whole cells that the loop above has written.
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

namespace {

// The readout's lines for a width: beside the screen one value a line, under
// it the launch values on one line and the figures on the next.
std::vector<std::string> readoutRows(const ReadoutText& readout, std::size_t width, bool beside) {
  std::vector<std::string> rows;
  const auto add = [&](const std::string& line) {
    for (std::string& piece : wrapText(line, width)) rows.push_back(std::move(piece));
  };
  const auto joined = [](const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "  ") + line;
    return all;
  };
  if (beside) {
    for (const std::string& line : readout.launch) add(line);
    // An empty row sets the flight figures apart from the launch values, and another one below
    // does the same for the verdict. Under the screen, where rows are scarce, neither is added.
    rows.emplace_back();
    for (const std::string& line : readout.flight) add(line);
    if (readout.verdict) rows.emplace_back();
  } else {
    add(joined(readout.launch));
    add(joined(readout.flight));
  }
  if (readout.verdict) add(*readout.verdict);
  return rows;
}

// bottom is exclusive, and rows that reach it are dropped. Only the glyph of a cell is set, so its
// colours stay as they were.
void writeRows(TerminalFrame& frame, const std::vector<std::string>& rows, int top, int left, int bottom) {
  for (std::size_t i = 0; i < rows.size() && top + static_cast<int>(i) < bottom; ++i) {
    int column = left;
    // Goes by code points, not bytes, so that a character of several UTF-8 bytes takes one cell.
    for (const char32_t code : codePoints(rows[i])) {
      if (column >= frame.columns) break;
      frame.at(top + static_cast<int>(i), column++).glyph = code;
    }
  }
}

// Copies `part` into `frame` at the given cell, its cursor too.
void place(TerminalFrame& frame, const TerminalFrame& part, int top, int left) {
  for (int row = 0; row < part.rows; ++row) {
    for (int column = 0; column < part.columns; ++column) frame.at(top + row, left + column) = part.at(row, column);
  }
  frame.cursorVisible = part.cursorVisible;
  frame.cursorRow = top + part.cursorRow;
  frame.cursorColumn = left + part.cursorColumn;
  frame.cursorShape = part.cursorShape;
}

TerminalFrame composeScreen(const Display& display, int terminalColumns, int terminalRows, PixelMode mode) {
  TerminalFrame frame(terminalColumns, terminalRows);
  // Checks the frame's own size, in which negative values have become 0. The two composers below
  // count on this check for their margins.
  if (!terminalFits(frame.columns, frame.rows)) {
    tooSmall(frame);
  } else if (display.screenKind == ScreenKind::Graphics) {
    composeGraphics(display, frame, mode);
  } else {
    composeText(display, frame);
  }
  return frame;
}

}  // namespace

TerminalFrame composeFrame(const Display& display, int terminalColumns, int terminalRows, PixelMode mode,
                           const ReadoutText& readout) {
  // On a terminal that is too small the readout gives way, so that the message has the full width.
  if (readout.empty() || !terminalFits(terminalColumns, terminalRows)) {
    return composeScreen(display, terminalColumns, terminalRows, mode);
  }
  if (terminalColumns >= kReadoutBesideColumns) {
    // The readout gets only the columns beyond kMinColumns, 40 at most, so the screen beside it
    // never drops below its minimum width.
    const int width = std::min(terminalColumns - kMinColumns, 40);
    TerminalFrame frame(terminalColumns, terminalRows);
    place(frame, composeScreen(display, terminalColumns - width, terminalRows, mode), 0, 0);
    // Two of the columns stay blank as a gap to the screen, which is why the text starts at + 2
    // below.
    const std::vector<std::string> rows = readoutRows(readout, static_cast<std::size_t>(width - 2), true);
    // The same top margin as composeText gives a full 25-row screen, so the readout starts level
    // with its first row.
    const int top = std::max(0, (terminalRows - kRows) / 2);
    writeRows(frame, rows, top, terminalColumns - width + 2, terminalRows);
    return frame;
  }
  if (terminalRows >= kReadoutUnderRows) {
    const std::vector<std::string> rows = readoutRows(readout, static_cast<std::size_t>(terminalColumns - 2), false);
    // One row more than the text needs, for a blank row above it, but never so many that the
    // screen gets fewer than kRows. With 30 rows and 2 lines, under is 3: the screen has 27 rows
    // and the text is on rows 28 and 29, counted from 0. With 6 lines under is 5, and the last two
    // lines are dropped.
    const int under = std::min<int>(terminalRows - kRows, static_cast<int>(rows.size()) + 1);
    TerminalFrame frame(terminalColumns, terminalRows);
    place(frame, composeScreen(display, terminalColumns, terminalRows - under, mode), 0, 0);
    writeRows(frame, rows, terminalRows - under + 1, 1, terminalRows);
    return frame;
  }
  // Neither place has room, so the screen is shown without the readout.
  return composeScreen(display, terminalColumns, terminalRows, mode);
}

}  // namespace boomerang
