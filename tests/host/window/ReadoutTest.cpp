// The window's readout: its font has every character the readout uses, the
// texts are sized from the picture and wrapped in pixels without parting a
// figure from its unit, the overlay keeps off the screen's last text row,
// the hint and notes go outside the picture or over its background only,
// and the first window is wide enough for the bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "app/Readout.h"
#include "flight/ThrowSummary.h"
#include "host/common/ReadoutText.h"
#include "host/window/PictureLayout.h"
#include "host/window/ReadoutFont.h"
#include "host/window/ReadoutPanel.h"
#include "support/FinalReport.h"

namespace boomerang {
namespace {

using testing::finalReport;

// Leaves the other launch values at their defaults, so a readout made from it differs from the
// default throw's through the velocity alone.
FlightParameters withVelocity(float velocity) {
  FlightParameters p;
  p.velocity = Single(velocity);
  return p;
}

// The readouts a user meets: the default throw as it ends, back at the menu
// with other values, a throw that fails and one abandoned in the air.
std::vector<ReadoutText> someReadouts() {
  const FlightReport flown = finalReport(FlightParameters{});
  const std::array<Single, 5> menu{Single(40.0f), Single(0.5f), Single(10.0f), Single(7.0f), Single(30.0f)};
  // Filled by flyThrow with the states of the default flight. At least two are needed: the first
  // starts the abandoned readout and path[1] is the one state it reaches.
  std::vector<FlightState> path;
  flyThrow(FlightParameters{}, PlotMode::Perspective, &path);
  FlightReadout abandoned(FlightParameters{}, PlotMode::Perspective, path.front());
  abandoned.reached(path[1]);
  // The order matters: several tests take element 0 as the default throw's finished readout.
  return {readoutText(flown), menuReadoutText(menu, &flown), readoutText(finalReport(withVelocity(0.0f))),
          readoutText(abandoned.abandoned())};
}

// Every text the readout can show, in one list. The heading and the verdict are optional and are
// added only where present.
std::vector<std::string> allLines(const ReadoutText& text) {
  std::vector<std::string> lines = text.launch;
  lines.insert(lines.end(), text.flight.begin(), text.flight.end());
  if (text.heading) lines.push_back(*text.heading);
  if (text.verdict) lines.push_back(*text.verdict);
  return lines;
}

// Lit pixels of a rendered line, by alpha.
std::vector<Uint8> alphas(SDL_Surface* surface) {
  // Keeps the alpha of every pixel, unlit ones too, row by row. A null surface gives an empty
  // vector, which the tests read as nothing rendered.
  std::vector<Uint8> out;
  if (surface == nullptr) return out;
  for (int y = 0; y < surface->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so the row is found on a byte
    // pointer before the cast. The shift by 24 then takes alpha from the top byte of the 32-bit
    // pixel.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) out.push_back(static_cast<Uint8>(row[x] >> 24));
  }
  // Takes over the surface it is given: callers pass a fresh render straight in and must not use
  // it afterwards.
  SDL_FreeSurface(surface);
  return out;
}

TEST(ReadoutFont, HasAGlyphOfItsOwnForEveryCharacterOfTheReadout) {
  ReadoutFont font;
  // Stops here if the fallback font was taken, since the checks below would then say nothing about
  // the TrueType one.
  ASSERT_TRUE(font.trueType()) << font.message();
  EXPECT_TRUE(font.message().empty());
  for (const ReadoutText& text : someReadouts()) {
    for (const std::string& line : allLines(text)) {
      // Goes by code point and not by byte, so that the degree sign, two bytes in UTF-8, is looked
      // up as one character.
      for (const char32_t code : codePoints(line)) {
        EXPECT_TRUE(font.hasGlyph(code)) << "U+" << std::hex << static_cast<unsigned>(code) << " in " << line;
      }
    }
  }
  // The degree sign is drawn as itself: not the box of a missing glyph.
  font.setRowHeight(24);
  const std::vector<Uint8> degree = alphas(font.render("\u00b0", kReadoutInk));
  // A private-use code point the font has no glyph for, as the last check of this test confirms,
  // so this gives the picture of a missing character to compare with.
  const std::vector<Uint8> missing = alphas(font.render("\U0010FFFD", kReadoutInk));
  ASSERT_FALSE(degree.empty());
  // More than four pixels over half opaque: a visible mark, not just faint edges.
  EXPECT_GT(std::count_if(degree.begin(), degree.end(), [](Uint8 a) { return a > 128; }), 4);
  EXPECT_NE(degree, missing);
  EXPECT_FALSE(font.hasGlyph(U'\U0010FFFD'));
}

TEST(ReadoutFont, WithoutItsFileFallsBackToTheScreensFontAndSaysSoInOneLine) {
  ReadoutFont font({"/nonexistent/DejaVuSans.ttf", ""});
  EXPECT_FALSE(font.trueType());
  EXPECT_FALSE(font.message().empty());
  EXPECT_EQ(font.message().find('\n'), std::string::npos);
  font.setRowHeight(15);
  EXPECT_GE(font.rowHeight(), 15);
  EXPECT_TRUE(font.hasGlyph(U'\u00b0'));  // the screens' font has one
  // Seven characters in eight bytes, so the width must count characters. Each cell is 16 pixels
  // wide here although a row of 15 was asked for: 7 * 16 = 112.
  EXPECT_EQ(font.width("Aim 15\u00b0"), 7 * 16);
  EXPECT_FALSE(alphas(font.render("Aim 15\u00b0", kReadoutInk)).empty());
  // It lays out as the TrueType font does: the first window has the bars.
  const RgbImage screen{320, 200, std::vector<Rgb>(320 * 200, kPcColours[1])};
  const WindowSize size = firstWindowSize(1920, 1080, [&](int h) { return readoutBarWidth(h, font); });
  // Wider than 4:3, written as a product to stay in whole numbers.
  EXPECT_GT(size.width * 3, size.height * 4);
  const ReadoutDrawing drawing = layoutReadout({someReadouts()[0], false, {}}, fourByThreeRect(size.width, size.height),
                                               size.width, size.height, screen, font);
  EXPECT_EQ(drawing.place, ReadoutDrawing::Place::Bars);
}

// Digits and points only, such as "1.2". The empty word is ruled out first because all_of holds
// for an empty range.
bool isFigure(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(c) || c == '.'; });
}
// Words are parted at spaces only, so a unit keeps the comma after it and "m/s," needs its own
// entry.
bool isUnit(const std::string& word) { return word == "m" || word == "s" || word == "m/s" || word == "m/s,"; }
std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }
// With no space, rfind gives npos and adding 1 wraps to 0, so the whole string is the word.
std::string lastWord(const std::string& s) { return s.substr(s.rfind(' ') + 1); }

TEST(ReadoutLayout, TheBarsTextIsSizedFromThePictureAndNoFigureLeavesItsUnit) {
  ReadoutFont font;
  const RgbImage screen{320, 200, std::vector<Rgb>(320 * 200, kPcColours[1])};
  struct Size {
    int width, height;
  };
  // All wider than 4:3, so each leaves bars: at 1280 x 720 the picture is 960 wide with 160 on
  // either side.
  for (const Size size : {Size{1280, 720}, Size{1216, 736}, Size{1422, 800}, Size{1920, 1080}, Size{2560, 1440}}) {
    for (const ReadoutText& text : someReadouts()) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
      const PictureRect picture = fourByThreeRect(size.width, size.height);
      const ReadoutDrawing drawing = layoutReadout({text, false, {}}, picture, size.width, size.height, screen, font);
      ASSERT_EQ(drawing.place, ReadoutDrawing::Place::Bars);
      // At least half the screen's own text row, and 12 pixels.
      EXPECT_GE(drawing.rowHeight, kMinimumReadoutRow);
      // The screen has 25 text rows, so half of one is a fiftieth of the picture's height: for 720
      // that is 14.4, and a row of 15 passes where 14 fails.
      EXPECT_GE(drawing.rowHeight * 50, picture.height);
      std::vector<std::string> right;
      for (std::size_t i = 0; i < drawing.runs.size(); ++i) {
        const ReadoutRun& run = drawing.runs[i];
        // The font measures at the row height last set, so each run's own height must be set
        // before its width is taken.
        font.setRowHeight(run.row);
        const int end = run.x + font.width(run.text);
        const bool left = run.x < picture.x;
        // A run starting left of the picture must end by its left edge; any other must start at or
        // past its right edge and end inside the window. A run touching the picture fails either
        // way.
        EXPECT_TRUE(left ? end <= picture.x : run.x >= picture.x + picture.width && end <= size.width) << run.text;
        EXPECT_GE(run.y, picture.y);
        EXPECT_LE(run.y + drawing.rowHeight, picture.y + picture.height);
        // Fails when one run ends in a figure and the next begins with its unit, as "1.2" followed
        // by "m at 6.6 s". The message also reads runs[i + 1], but it is built only on failure,
        // when that run exists.
        EXPECT_FALSE(isFigure(lastWord(run.text)) && i + 1 < drawing.runs.size() &&
                     isUnit(firstWord(drawing.runs[i + 1].text)))
            << run.text << " / " << drawing.runs[i + 1].text;
        if (!left) right.push_back(run.text);
      }
      // Whatever passes here must have a verdict and at least two flight lines, as both are read
      // below without a check.
      if (!text.finished || text.heading) continue;
      // The figures with their times stay whole where the bar has room.
      const bool whole = std::any_of(right.begin(), right.end(), [&](const std::string& run) {
        // Drops the first word of the second flight line and looks for all the rest, unbroken,
        // within one run of the right bar.
        return run.find(text.flight[1].substr(text.flight[1].find(' ') + 1)) != std::string::npos;
      });
      // rfind from position 0 tests for a prefix. Throws with another verdict are not held to the
      // unbroken line.
      if (text.verdict->rfind("Came back", 0) == 0) {
        EXPECT_TRUE(whole) << text.flight[1];
      }
    }
  }
}

TEST(ReadoutLayout, WrapsInPixelsByTheUnitsRule) {
  ReadoutFont font;
  font.setRowHeight(16);
  const std::string line = "Closest return 1.2 m at 6.6 s";
  // A line exactly as wide as the limit is not wrapped.
  EXPECT_EQ(wrapToPixels(line, font.width(line), font), std::vector<std::string>{line});
  const int figures = font.width("1.2 m at 6.6 s");
  // The limit is the wider of the two expected pieces, so both fit but the whole line does not.
  EXPECT_EQ(wrapToPixels(line, std::max(figures, font.width("Closest return")), font),
            (std::vector<std::string>{"Closest return", "1.2 m at 6.6 s"}));
  // Limited to the figures' width, "Closest return" no longer fits and is parted at its space,
  // while the figures stay together.
  EXPECT_EQ(wrapToPixels(line, figures, font), (std::vector<std::string>{"Closest", "return", "1.2 m at 6.6 s"}));
  // Just enough for one figure with its unit. Where "at" ends up is left open: the checks ask only
  // for "1.2 m" whole and no figure or unit alone.
  const std::vector<std::string> narrow =
      wrapToPixels(line, std::max(font.width("1.2 m"), font.width("6.6 s")), font);
  EXPECT_NE(std::find(narrow.begin(), narrow.end(), "1.2 m"), narrow.end());
  for (const std::string& piece : narrow) {
    EXPECT_FALSE(isUnit(piece) || isFigure(piece)) << piece;
  }
}

TEST(ReadoutLayout, TheOverlayLeavesTheScreensLastTextRowClearAndTheHintNamesItsKey) {
  ReadoutFont font;
  const RgbImage screen{320, 200, std::vector<Rgb>(320 * 200, kPcColours[1])};
  for (const ReadoutText& text : someReadouts()) {
    // All 4:3, with 1067 rounded from 1066.67, so there is no room for bars.
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1067, 800}, std::pair{1600, 1200}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      const PictureRect picture = fourByThreeRect(width, height);
      // The top of the last of 25 text rows, multiplied before dividing: for a height of 768 it is
      // 737 rows below the picture's top.
      const int lastRow = picture.y + picture.height * 24 / 25;
      const ReadoutDrawing hidden = layoutReadout({text, false, {}}, picture, width, height, screen, font);
      EXPECT_EQ(hidden.place, ReadoutDrawing::Place::None);
      ASSERT_EQ(hidden.runs.size(), 1U);
      EXPECT_EQ(hidden.runs[0].text, kReadoutHint);
      EXPECT_EQ(hidden.note, ReadoutDrawing::Note::Corner);
      const ReadoutDrawing shown = layoutReadout({text, true, {}}, picture, width, height, screen, font);
      ASSERT_EQ(shown.place, ReadoutDrawing::Place::Overlay);
      EXPECT_EQ(shown.note, ReadoutDrawing::Note::None);
      ASSERT_FALSE(shown.runs.empty());
      for (const ReadoutBox& box : shown.boxes) EXPECT_LE(box.rect.y + box.rect.height, lastRow);
      for (const ReadoutRun& run : shown.runs) EXPECT_LE(run.y + shown.rowHeight, lastRow) << run.text;
      EXPECT_GE(shown.rowHeight, kMinimumReadoutRow);
    }
  }
}

TEST(ReadoutLayout, HintsAndNotesGoOutsideThePictureWhereThereIsRoomElseOnlyOverItsBackground) {
  ReadoutFont font;
  const ReadoutText text = someReadouts()[0];
  const RgbImage plain{320, 200, std::vector<Rgb>(320 * 200, kPcColours[1])};
  // Taller than 4:3: under the picture.
  {
    // The picture takes 1024 x 768, which leaves 132 rows of the window outside it.
    const PictureRect picture = fourByThreeRect(1024, 900);
    const ReadoutDrawing d = layoutReadout({text, false, {}}, picture, 1024, 900, plain, font);
    EXPECT_EQ(d.note, ReadoutDrawing::Note::Outside);
    ASSERT_EQ(d.runs.size(), 1U);
    EXPECT_GE(d.runs[0].y, picture.y + picture.height);
  }
  // A screenshot's note beside the bars' readout, under the launch values.
  {
    const PictureRect picture = fourByThreeRect(1422, 800);
    const ReadoutDrawing d = layoutReadout({text, false, "Saved boomerang-001.png"}, picture, 1422, 800, plain, font);
    EXPECT_EQ(d.place, ReadoutDrawing::Place::Bars);
    EXPECT_EQ(d.note, ReadoutDrawing::Note::Outside);
    // If the note is not found in the left bar, noteTop stays at -1 and the comparison below
    // fails, since valuesBottom is never negative.
    int noteTop = -1, valuesBottom = 0;
    for (const ReadoutRun& run : d.runs) {
      if (run.x >= picture.x) continue;
      // Only a run equal to a whole launch line counts as a value; a piece of a wrapped line would
      // not.
      const bool value = std::find(text.launch.begin(), text.launch.end(), run.text) != text.launch.end();
      if (value) valuesBottom = std::max(valuesBottom, run.y + d.rowHeight);
      // Looks for part of the file name, so the note may be wrapped between its words.
      if (run.text.find("boomerang-001") != std::string::npos) noteTop = run.y;
    }
    EXPECT_GE(noteTop, valuesBottom);
  }
  // Exactly 4:3: a corner, and only one where the screen shows its background.
  RgbImage busy = plain;
  // One odd pixel in each of three corners of the 320 x 200 screen is enough to rule them out,
  // leaving only the bottom left.
  for (const auto& [x, y] : {std::pair{319, 199}, std::pair{319, 0}, std::pair{0, 0}}) busy.at(x, y) = kPcColours[15];
  const PictureRect picture{0, 0, 1067, 800};
  ReadoutDrawing d = layoutReadout({text, false, {}}, picture, 1067, 800, busy, font);
  ASSERT_EQ(d.note, ReadoutDrawing::Note::Corner);
  ASSERT_EQ(d.boxes.size(), 1U);
  EXPECT_EQ(d.boxes[0].rect.x, 0) << "the bottom left corner, the only blank one";
  EXPECT_EQ(d.boxes[0].rect.y + d.boxes[0].rect.height, 800);
  // 800 / 25 + 8 allows 40 pixels: one text row of the screen and a small margin.
  EXPECT_LE(d.boxes[0].rect.height, 800 / 25 + 8) << "one small line";
  // Marks the last blank corner, so the same layout now has nowhere to put the hint.
  busy.at(0, 199) = kPcColours[15];
  d = layoutReadout({text, false, {}}, picture, 1067, 800, busy, font);
  EXPECT_EQ(d.note, ReadoutDrawing::Note::None) << "no corner is blank: no hint";
  EXPECT_TRUE(d.runs.empty());
  // No readout yet (the instruction pages): no hint.
  EXPECT_TRUE(layoutReadout({}, picture, 1067, 800, plain, font).runs.empty());
}

TEST(FirstWindowSize, IsWideEnoughForTheBarsWhereTheDisplayAllows) {
  // A fixed rule in place of the font's measure, so the expected sizes can be worked out by hand.
  // At a height of 588 the picture is 784 wide and each bar 94, and 784 + 2 * 94 gives the 972
  // expected below.
  const auto bar = [](int pictureHeight) { return pictureHeight * 16 / 100; };
  struct Case {
    int usableWidth, usableHeight;
    WindowSize expected;
  };
  for (const Case& c : {
           Case{1920, 1080, {1423, 800}},  // 16:9 at the default height
           Case{2560, 1440, {1778, 1000}},
           Case{1280, 1024, {1216, 736}},  // lower, to have the bars
           Case{1024, 768, {972, 588}},
           Case{800, 1280, {1333, 1000}},  // a portrait display has no room: 4:3
       }) {
    EXPECT_EQ(firstWindowSize(c.usableWidth, c.usableHeight, bar), c.expected)
        << c.usableWidth << " x " << c.usableHeight;
  }
  // With the real font, the bars of the first window hold the readout.
  ReadoutFont font;
  // The callback measures the bar for each height asked about, tying the window's size to the font
  // that then lays out the text.
  const WindowSize size = firstWindowSize(1920, 1080, [&](int h) { return readoutBarWidth(h, font); });
  const RgbImage screen{320, 200, std::vector<Rgb>(320 * 200, kPcColours[1])};
  EXPECT_EQ(layoutReadout({someReadouts()[0], false, {}}, fourByThreeRect(size.width, size.height), size.width,
                          size.height, screen, font)
                .place,
            ReadoutDrawing::Place::Bars);
}

}  // namespace
}  // namespace boomerang
