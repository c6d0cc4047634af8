// Frame output: only what changed is written, and no control byte other than
// the escape sequences of the capabilities reaches the terminal.
#include "host/terminal/FrameWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/common/Cp437.h"

namespace boomerang {
namespace {

// Renders composed frames and looks at the bytes that come out, using capabilities written here by
// hand so that no real terminal's description is involved. A writer remembers the last frame it
// rendered, so within a test each output depends on the renders before it.
TerminalCapabilities xtermLike() {
  TerminalCapabilities caps;
  caps.cursorAddress = "\x1B[%i%p1%d;%p2%dH";
  caps.clearScreen = "\x1B[H\x1B[2J";
  caps.resetAttributes = "\x1B[m";
  caps.setForeground = "\x1B[3%p1%dm";
  caps.setBackground = "\x1B[4%p1%dm";
  caps.blinkOn = "\x1B[5m";
  caps.hideCursor = "\x1B[?25l";
  caps.showCursor = "\x1B[?25h";
  caps.cursorStyle = "\x1B[%p1%d q";
  caps.colours = 8;
  return caps;
}

// The output with its CSI sequences taken out.
std::string withoutSequences(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // An Esc that does not open a CSI sequence is left in the text, where the control byte test
    // will find it.
    if (out[i] == '\x1B' && i + 1 < out.size() && out[i + 1] == '[') {
      // Both opening bytes are skipped first, since "[" itself lies in the range of final bytes
      // and would end the scan at once. The loop's own ++i then steps over the real final byte:
      // "\x1B[3;7HQ" leaves "Q".
      i += 2;
      while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

TEST(FrameWriter, WritesOnlyTheCellsThatChanged) {
  const TerminalCapabilities caps = xtermLike();
  FrameWriter writer(caps, ColourMode::Sixteen);
  Display d;
  for (int column = 1; column <= 80; ++column) d.cell(1, column) = {'a', 0x17};
  // Position 0 means that nothing printable comes before the row of 80; the rest of the screen may
  // follow it.
  EXPECT_EQ(withoutSequences(writer.render(composeFrame(d, 80, 25, PixelMode::Blocks))).find(std::string(80, 'a')), 0u);
  // An unchanged frame costs no bytes, not even a cursor move.
  EXPECT_EQ(writer.render(composeFrame(d, 80, 25, PixelMode::Blocks)), "");

  d.cell(3, 7) = {'Q', 0x17};
  const std::string out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
  EXPECT_EQ(withoutSequences(out), "Q");
  // The %i in the capability adds one to both parameters, so the address comes out as the
  // display's own row 3, column 7.
  EXPECT_NE(out.find("\x1B[3;7H"), std::string::npos);

  // Once invalidated, the writer no longer relies on what it wrote before and starts again with a
  // clear, though the frame is the same.
  writer.invalidate();
  EXPECT_NE(writer.render(composeFrame(d, 80, 25, PixelMode::Blocks)).find(caps.clearScreen), std::string::npos);
}

TEST(FrameWriter, EveryCharacterCodeReachesTheTerminalAsAGlyph) {
  const TerminalCapabilities caps = xtermLike();
  for (const ColourMode mode : {ColourMode::TrueColour, ColourMode::Sixteen, ColourMode::Eight}) {
    FrameWriter writer(caps, mode);
    Display d;
    for (int code = 0; code < 256; ++code) {
      // Eighty codes go on each row: code 200 lands in row 3, column 41. It is also the attribute,
      // so all 256 of those are tried too.
      d.cell(1 + code / 80, 1 + code % 80) = {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code)};
    }
    const std::string text = withoutSequences(writer.render(composeFrame(d, 80, 25, PixelMode::Blocks)));
    for (const char c : text) {
      // Where char is signed, the bytes of UTF-8 glyphs are negative and would wrongly count as
      // below 0x20.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "control byte " << int{byte};
    }
  }
}

TEST(FrameWriter, ShowsTheCursorInTheShapeOfTheMode) {
  const TerminalCapabilities caps = xtermLike();
  FrameWriter writer(caps, ColourMode::Sixteen);
  Display d;
  d.cursorVisible = true;
  d.cursorRow = 9;
  d.cursorColumn = 45;
  std::string out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
  // The cursor is moved and shaped before it is shown, so it does not appear in the wrong place or
  // form.
  EXPECT_NE(out.find("\x1B[9;45H\x1B[3 q\x1B[?25h"), std::string::npos);
  d.cursorShape = CursorShape::LowerHalf;
  out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
  // Only the shape has changed since the last render, and that alone must send a new style.
  EXPECT_NE(out.find("\x1B[1 q"), std::string::npos);
  d.cursorVisible = false;
  out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
  // With the cells unchanged, hiding the cursor is the whole output.
  EXPECT_EQ(out, caps.hideCursor);
}

// The capabilities of a terminal from its terminfo entry, read with TERM set
// to its name for the moment.
std::optional<TerminalCapabilities> capabilitiesOf(const char* term, std::string& error) {
  const char* saved = std::getenv("TERM");
  const std::string before = saved ? saved : "";
  ::setenv("TERM", term, 1);
  const int fd = ::open("/dev/null", O_WRONLY);
  std::optional<TerminalCapabilities> caps = loadTerminalCapabilities(fd, error);
  ::close(fd);
  if (saved) {
    ::setenv("TERM", before.c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
  return caps;
}

// vt100's strings carry padding ("cup=\E[%i%p1%d;%p2%dH$<5>"): it is acted
// on, never written out.
TEST(FrameWriter, PaddingInTheTerminalsStringsNeverReachesTheScreen) {
  std::string error;
  const std::optional<TerminalCapabilities> caps = capabilitiesOf("vt100", error);
  if (!caps) GTEST_SKIP() << "no terminfo entry for vt100: " << error;
  EXPECT_EQ(formatCapability(caps->cursorAddress, 2, 3), "\x1B[3;4H");
  EXPECT_EQ(caps->clearScreen, "\x1B[H\x1B[J");
  EXPECT_EQ(caps->reverseOn, "\x1B[7m");
  FrameWriter writer(*caps, chooseColourMode("auto", "", *caps));
  Display d;
  d.cell(1, 1) = {'A', 0x30};   // black on cyan
  d.cell(5, 9) = {'B', 0x1E};   // yellow on blue
  d.cursorVisible = true;
  const std::string out = writer.render(composeFrame(d, 80, 24, PixelMode::Blocks));
  EXPECT_EQ(out.find("$<"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1B[1mB"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1B[7mA"), std::string::npos) << out;
}

TEST(FrameWriter, WithoutColoursLitCellsAreInReverseAndBrightInkIsBold) {
  TerminalCapabilities caps = xtermLike();
  caps.setForeground.clear();
  caps.setBackground.clear();
  caps.colours = 0;
  caps.boldOn = "\x1B[1m";
  caps.reverseOn = "\x1B[7m";
  ASSERT_EQ(chooseColourMode("auto", "", caps), ColourMode::None);
  const struct {
    std::uint8_t attribute;  // background in the high nibble
    const char* shown;       // the pen and glyph written for 'x'
  } cases[] = {
      {0x17, "x "},              // white on blue: as the terminal's text
      {0x30, "\x1B[7mx\x1B[m "},  // black on cyan: a light bar, in reverse
      {0x1E, "\x1B[1mx\x1B[m "},  // yellow on blue: bold
      {0x77, "\x1B[7m \x1B[m "},  // white on white: a lit blank
      {0x11, "  "},              // blue on blue: a dark blank
      {0x41, "x "},              // blue on red: both dark, as text
      {0x21, "\x1B[7mx\x1B[m "},  // blue on green: the lit paper in reverse
  };
  for (const auto& c : cases) {
    FrameWriter writer(caps, ColourMode::None);
    Display d;
    d.cell(1, 1) = {'x', c.attribute};
    const std::string out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
    EXPECT_NE(out.find(std::string("\x1B[1;1H") + c.shown), std::string::npos) << int{c.attribute} << ": " << out;
  }
  // Attributes are switched off with the reset only where the next cell drops one.
  FrameWriter writer(caps, ColourMode::None);
  Display d;
  d.cell(1, 1) = {'a', 0x30};
  d.cell(1, 2) = {'b', 0x30};
  d.cell(1, 3) = {'c', 0x07};
  const std::string out = writer.render(composeFrame(d, 80, 25, PixelMode::Blocks));
  EXPECT_NE(out.find("\x1B[1;1H\x1B[7mab\x1B[mc"), std::string::npos) << out;
}

}  // namespace
}  // namespace boomerang
