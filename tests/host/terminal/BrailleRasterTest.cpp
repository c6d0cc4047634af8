// The study view's braille raster, and the view's keys and readout.
#include "host/terminal/BrailleRaster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/KeyCodes.h"
#include "host/common/ReadoutText.h"
#include "host/terminal/KeyDecoder.h"
#include "host/terminal/TerminalStudyView.h"

namespace boomerang {
namespace {

// The glyphs of a raster's cells, row by row.
std::u32string glyphs(const BrailleRaster& raster) {
  std::u32string out;
  for (const BrailleCell& cell : raster.cells()) out += cell.glyph;
  return out;
}

TEST(BrailleRaster, KnownLinesGiveKnownDots) {
  // Dots of one pixel on a grid of 2 x 1 cells (4 x 4 dots); each dot's centre
  // at half a pixel.
  struct Case {
    const char* what;
    ViewPoint from, to;
    std::u32string cells;
  };
  const std::vector<Case> cases = {
      {"along the top row", {0.5, 0.5}, {3.5, 0.5}, U"\u2809\u2809"},
      {"down the left column", {0.5, 0.5}, {0.5, 3.5}, U"\u2847\u2800"},
      {"a diagonal across both cells", {0.5, 0.5}, {3.5, 3.5}, U"\u2811\u2884"},
      {"backwards gives the same", {3.5, 3.5}, {0.5, 0.5}, U"\u2811\u2884"},
      {"a point", {2.5, 3.5}, {2.5, 3.5}, U"\u2800\u2840"},
      {"clipped at the grid's edge", {-5, 1.5}, {9, 1.5}, U"\u2812\u2812"},
      {"wholly off the grid", {10, 10}, {20, 10}, U"\u2800\u2800"},
  };
  for (const Case& c : cases) {
    BrailleRaster raster(2, 1);
    const int ink = raster.addColour({1, 0, 0, 1});
    raster.line(c.from, c.to, ink);
    std::u32string cells = glyphs(raster);
    // An unlit cell stays a blank, for the comparison U+2800.
    for (char32_t& g : cells) g = g == U' ' ? U'\u2800' : g;
    EXPECT_EQ(cells, c.cells) << c.what;
  }
}

TEST(BrailleRaster, ScaleMapsScenePixelsOntoDots) {
  // Three pixels a dot: the scene's 12 x 12 is the grid's 4 x 4 dots.
  BrailleRaster raster(2, 1, 3);
  raster.line({1.5, 1.5}, {10.5, 1.5}, raster.addColour({0, 0, 1, 1}));
  EXPECT_EQ(glyphs(raster), U"\u2809\u2809");
}

TEST(BrailleRaster, ACellTakesTheColourOfMostOfItsDotsTheLaterOnATie) {
  BrailleRaster raster(2, 1);
  const int grid = raster.addColour({0.8, 0.8, 0.8, 1});
  const int path = raster.addColour({1, 0, 0, 1});
  // Left cell: three dots of the grid, one of the path. Right cell: two and two.
  raster.line({0.5, 0.5}, {0.5, 2.5}, grid);
  raster.dot(1, 3, path);
  raster.line({2.5, 0.5}, {2.5, 1.5}, grid);
  raster.line({3.5, 0.5}, {3.5, 1.5}, path);
  const std::vector<BrailleCell> cells = raster.cells();
  EXPECT_EQ(cells[0].colour, grid);
  EXPECT_EQ(cells[1].colour, path);
}

TEST(BrailleRaster, PaintsTheListsTextAtItsAnchorsCellOverTheDots) {
  DrawList list;
  list.width = 20;
  list.height = 8;
  list.background = {1, 1, 1, 1};
  list.items.push_back(Polyline{DrawKind::Path, {{0.5, 4.5}, {19.5, 4.5}}, {{0, 0, 1, 1}}, 1, 0});
  // Baselines in the second row of cells (dots 4 to 7), anchored three ways.
  list.items.push_back(TextRun{DrawKind::Highest, {2, 7}, TextRun::Anchor::Start, "ab", 2, {0, 0, 0, 1}, 0});
  list.items.push_back(TextRun{DrawKind::Legend, {10, 7}, TextRun::Anchor::End, "\u00b0", 2, {0, 0, 0, 1}, 0});
  list.items.push_back(TextRun{DrawKind::Now, {16, 7}, TextRun::Anchor::Middle, "xyz", 2, {0, 0, 0, 1}, 0});
  // The legend's box (a large fill near white) is left to the terminal's paper.
  list.items.push_back(FilledShape{DrawKind::Legend, {{0, 0}, {20, 0}, {20, 8}, {0, 8}}, {1, 1, 1, 0.85}, -1});
  BrailleRaster raster(10, 2);
  raster.paint(list, {DrawKind::Now});
  const std::u32string cells = glyphs(raster);
  EXPECT_EQ(cells.substr(0, 10), std::u32string(10, U' '));
  // The path's dots (dot row 4 is each cell's top row) with the text over them.
  EXPECT_EQ(cells.substr(10), U"\u2809ab\u2809\u00b0\u2809\u2809\u2809\u2809\u2809");
}

TEST(TerminalStudyView, KeysMoveTheCameraAndEscOrTheHostKeyClose) {
  StudyThrows throws;
  FlightParameters parameters;
  throws.add(flyStudyFlight(parameters));
  TerminalStudyView view(throws, 30, 80, 24);
  const auto scan = [](int code) { return KeyString{'\0', static_cast<char>(code)}; };
  const StudyCamera opening = view.camera();
  const BrailleRaster before = view.picture();

  EXPECT_EQ(view.handleKey(scan(scancode::kLeft)), TerminalStudyView::Effect::Changed);
  EXPECT_NE(view.camera().azimuth, opening.azimuth);
  EXPECT_NE(view.picture().cells(), before.cells());
  EXPECT_EQ(view.handleKey(hostkey::kShiftUp), TerminalStudyView::Effect::Changed);
  EXPECT_NE(view.camera().target.z, opening.target.z);
  EXPECT_EQ(view.handleKey("+"), TerminalStudyView::Effect::Changed);
  EXPECT_LT(view.camera().viewMetres, opening.viewMetres);
  EXPECT_EQ(view.handleKey("1"), TerminalStudyView::Effect::Changed);
  EXPECT_EQ(view.camera().elevation, 90);
  EXPECT_EQ(view.handleKey(scan(scancode::kHome)), TerminalStudyView::Effect::Changed);
  EXPECT_EQ(view.picture().cells(), before.cells());

  EXPECT_EQ(view.handleKey("x"), TerminalStudyView::Effect::None);
  EXPECT_EQ(view.handleKey("\x1B"), TerminalStudyView::Effect::Close);
  EXPECT_EQ(view.handleKey(hostkey::kStudy), TerminalStudyView::Effect::Close);
}

TEST(TerminalStudyView, TheReadoutLineFitsAndSaysWhenItInterpolates) {
  StudyThrows throws;
  throws.add(flyStudyFlight(FlightParameters{}));
  for (const int columns : {60, 80, 160}) {
    TerminalStudyView view(throws, 30, columns, 24);
    // Played from the start (the view opens at the end) for 30 ms: between
    // the launch and the first step.
    view.handleKey(" ");
    ASSERT_TRUE(view.playing());
    EXPECT_TRUE(view.advance(TerminalStudyView::Clock::now() + std::chrono::milliseconds(30)));
    const std::string between = view.readoutLine();
    EXPECT_NE(between.find("0.0 s"), std::string::npos) << between;
    EXPECT_NE(between.find("interpolated"), std::string::npos) << between;
    if (columns >= 160) {
      EXPECT_NE(between.find("between steps 0 and 1"), std::string::npos) << between;
    }
    // A step lands on a state, and stops the replay.
    view.handleKey(".");
    EXPECT_FALSE(view.playing());
    const std::string atStep = view.readoutLine();
    EXPECT_EQ(atStep.find("interpolated"), std::string::npos) << atStep;
    if (columns >= 80) {
      EXPECT_NE(atStep.find("at step 1"), std::string::npos) << atStep;
    }
    for (const std::string& line : {atStep, between}) {
      EXPECT_LE(static_cast<int>(codePoints(line).size()), columns) << line;
    }
  }
}

}  // namespace
}  // namespace boomerang
