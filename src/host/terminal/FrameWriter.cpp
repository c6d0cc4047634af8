// Frame output and the colour mode.
#include "host/terminal/FrameWriter.h"

#include <array>
#include <cstdio>

#include "host/common/Cp437.h"

namespace boomerang {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) in
// ANSI numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// DECSCUSR styles: the blinking underline of overwrite mode, the blinking
// block that insert mode's half-cell mark comes closest to.
constexpr int kUnderlineStyle = 3;
constexpr int kBlockStyle = 1;

// How a cell of PC colours shows on a terminal without colours: in reverse
// video where its background is lit and brighter than its ink (or the cell
// is of one colour, then drawn as a blank), so that dark text on a light bar
// and the lit parts of a plot stay visible; bold for a bright ink otherwise.
struct MonochromeCell {
  bool reverse = false;
  bool bold = false;
};

MonochromeCell monochrome(int foreground, int background) {
  const auto luminance = [](int pc) {
    const Rgb rgb = kPcColours[pc & 15];
    return 299 * rgb.r + 587 * rgb.g + 114 * rgb.b;
  };
  // Black, blue and red count as dark; the rest is lit.
  const auto lit = [&](int pc) { return luminance(pc) > 60'000; };
  MonochromeCell cell;
  if (foreground == background) {
    cell.reverse = lit(background);
  } else {
    cell.reverse = lit(background) && luminance(background) > luminance(foreground);
  }
  cell.bold = !cell.reverse && (foreground & 8) != 0 && foreground != background;
  return cell;
}

}  // namespace

ColourMode chooseColourMode(const std::string& choice, const std::string& colorTerm,
                            const TerminalCapabilities& caps) {
  if (choice == "truecolor" || choice == "24bit") return ColourMode::TrueColour;
  if (choice == "16") return caps.colours >= 16 || caps.colours == 0 ? ColourMode::Sixteen : ColourMode::Eight;
  if (colorTerm == "truecolor" || colorTerm == "24bit" || caps.directColour) return ColourMode::TrueColour;
  if (caps.setForeground.empty() || caps.colours < 8) return ColourMode::None;
  return caps.colours >= 16 ? ColourMode::Sixteen : ColourMode::Eight;
}

void FrameWriter::colour(std::string& out, int pc, bool background) {
  switch (mode_) {
    case ColourMode::TrueColour: {
      const Rgb rgb = kPcColours[pc & 15];
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "\x1B[%d;2;%d;%d;%dm", background ? 48 : 38, rgb.r, rgb.g, rgb.b);
      out += buffer;
      return;
    }
    case ColourMode::Sixteen:
    case ColourMode::Eight: {
      const bool bright = (pc & 8) != 0;
      int ansi = kAnsiOfPc[pc & 7];
      if (bright && mode_ == ColourMode::Sixteen) ansi += 8;
      const std::string& format = background ? caps_.setBackground : caps_.setForeground;
      if (!format.empty()) out += formatCapability(format, ansi);
      return;
    }
    case ColourMode::None: return;
  }
}

FrameWriter::Attributes FrameWriter::attributes(const Pen& pen) const {
  Attributes a;
  if (pen.plain) return a;
  a.blink = pen.blink;
  if (mode_ == ColourMode::Eight) a.bold = (pen.foreground & 8) != 0;
  if (mode_ == ColourMode::None) {
    const MonochromeCell mono = monochrome(pen.foreground, pen.background);
    a.reverse = mono.reverse;
    a.bold = mono.bold;
  }
  return a;
}

void FrameWriter::setPen(std::string& out, const Pen& pen) {
  if (pen_ && *pen_ == pen) return;
  const Attributes want = attributes(pen);
  // Attributes can only be switched off all at once.
  if (!pen_ || pen.plain || (pen_->blink && !want.blink) || (attributesOn_.bold && !want.bold) ||
      (attributesOn_.reverse && !want.reverse)) {
    out += caps_.resetAttributes;
    pen_ = Pen{};
    attributesOn_ = {};
  }
  if (!pen.plain) {
    if (pen_->plain || pen_->foreground != pen.foreground) colour(out, pen.foreground, false);
    if (pen_->plain || pen_->background != pen.background) colour(out, pen.background, true);
    if (want.bold && !attributesOn_.bold) out += caps_.boldOn;
    if (want.reverse && !attributesOn_.reverse) out += caps_.reverseOn;
    if (want.blink && !attributesOn_.blink) out += caps_.blinkOn;
  }
  pen_ = pen;
  attributesOn_ = want;
}

std::string FrameWriter::render(const TerminalFrame& frame) {
  std::string body;
  const bool full = !shown_ || shown_->columns != frame.columns || shown_->rows != frame.rows;
  if (full) {
    pen_.reset();
    setPen(body, Pen{});
    body += caps_.clearScreen;
  }
  int atRow = -1, atColumn = -1;  // where the terminal's cursor is, when known
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const TerminalCell& cell = frame.at(row, column);
      if (full ? (cell.plain && cell.glyph == U' ') : shown_->at(row, column) == cell) continue;
      if (row != atRow || column != atColumn) body += formatCapability(caps_.cursorAddress, row, column);
      setPen(body, {cell.foreground, cell.background, cell.blink, cell.plain});
      // Every code point here is a printable glyph; nothing else reaches the
      // terminal. Without colours a cell of one colour is a blank, lit or not.
      const bool oneColour = mode_ == ColourMode::None && !cell.plain && cell.foreground == cell.background;
      appendUtf8(body, oneColour ? U' ' : cell.glyph);
      atRow = row;
      atColumn = column + 1;
      if (atColumn >= frame.columns) atRow = -1;  // what the right margin does varies
    }
  }
  const bool cursorMoved = !shown_ || frame.cursorVisible != shown_->cursorVisible ||
                           frame.cursorRow != shown_->cursorRow ||
                           frame.cursorColumn != shown_->cursorColumn ||
                           frame.cursorShape != shown_->cursorShape;
  shown_ = frame;
  if (body.empty() && !cursorMoved && cursorShown_) return {};

  std::string out;
  // The cursor stays hidden while cells are written, so it never flickers across the screen.
  if (!cursorShown_ || *cursorShown_) out += caps_.hideCursor;
  cursorShown_ = false;
  out += body;
  if (frame.cursorVisible) {
    out += formatCapability(caps_.cursorAddress, frame.cursorRow, frame.cursorColumn);
    if (!caps_.cursorStyle.empty() && cursorShape_ != frame.cursorShape) {
      out += formatCapability(caps_.cursorStyle,
                              frame.cursorShape == CursorShape::LowerHalf ? kBlockStyle : kUnderlineStyle);
      cursorShape_ = frame.cursorShape;
    }
    out += caps_.showCursor;
    cursorShown_ = true;
  }
  return out;
}

}  // namespace boomerang
