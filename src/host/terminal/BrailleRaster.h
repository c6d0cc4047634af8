// The study view's draw list on a grid of braille cells: 2 x 4 dots a cell,
// lines walked dot by dot, small filled shapes filled by their dots' centres,
// text runs as characters from the cell of their anchor. Each cell keeps one
// colour: that of most of its lit dots, the later drawn on a tie, so that a
// path stays on top of the grid it crosses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "study/StudyScene.h"

namespace boomerang {

struct BrailleCell {
  char32_t glyph = U' ';
  int colour = -1;  // an index into BrailleRaster::colours(), -1 for none
  friend bool operator==(const BrailleCell&, const BrailleCell&) = default;
};

class BrailleRaster {
 public:
  // `scale` is the scene's pixels to a dot, across and down alike.
  BrailleRaster(int columns, int rows, double scale = 1);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int dotsAcross() const { return columns_ * 2; }
  int dotsDown() const { return rows_ * 4; }

  // The dot with its centre nearest the point, scene pixels; off the grid
  // is ignored. `colour` is an index from addColour.
  void dot(int x, int y, int colour);
  // A line walked from dot to dot: one dot for each step along its longer
  // axis, or every `stride`th of them for a dotted line.
  void line(ViewPoint from, ViewPoint to, int colour, int stride = 1);
  void fill(const std::vector<ViewPoint>& outline, int colour);
  // UTF-8 text from the cell (row, column) rightwards; what falls off the
  // grid is left out.
  void text(int row, int column, std::string_view utf8, int colour);

  int addColour(Colour colour);
  const std::vector<Colour>& colours() const { return colours_; }

  // The cells, row-major.
  std::vector<BrailleCell> cells() const;

  // Paints a scene's list: its lines and the small shapes as dots, its text
  // as characters; fills as large as a tenth of the view (the legend's box)
  // and those close to the background are left to the terminal's paper. The
  // ground grid is dotted, so that the paths stand out from it.
  // Text runs of the kinds in `skipText` are left out.
  void paint(const DrawList& list, std::initializer_list<DrawKind> skipText = {});

 private:
  int columns_, rows_;
  double scale_;
  std::vector<int> dots_;  // colour + 1 of each dot, 0 unlit, row-major
  std::vector<BrailleCell> text_;
  std::vector<Colour> colours_;
};

}  // namespace boomerang
