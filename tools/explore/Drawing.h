// The explorer's pictures: a heat map of one figure over two launch values,
// and several throws compared in three flat views. Both are drawn with cairo,
// to PNG or to SVG from the same drawing code (Drawing.cpp), which is built
// into the pictures module; the explorer reaches it through the module's
// loader (PicturesLoader.cpp), or through NoDrawing.cpp in a build without
// cairo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "host/common/PictureFormat.h"

namespace boomerang {


struct HeatMap {
  std::string title;                   // "Return distance (m)"
  int decimals = 1;                    // of the figures at the ends of the colour scale
  std::string fixedLabel;              // the values that do not vary: "tilt 10°, lay down 7°"
  std::string xLabel, yLabel;          // "velocity (m/s)"
  std::vector<double> xValues, yValues;
  enum class Cell : std::uint8_t { Value, Failed, NoValue };
  std::vector<Cell> cells;     // row by row, y outer: cells[y * xValues.size() + x]
  std::vector<double> values;  // for Cell::Value
  std::optional<std::size_t> best;  // the cell of the best throw
  // "best: velocity 31, aim 14, returns to 0.4 m", or why there is none.
  std::string bestLabel;
};

struct PlottedThrow {
  std::string label;  // the launch values and the return distance
  std::vector<Position> path;
};

// True when the drawing below can be used; false with the reason (the
// module missing, broken or from another build) in `error`. Loads the
// module on the first call.
bool pictureDrawingReady(std::string& error);

// Each writes the picture to the open file `out`; false with the reason in
// `error` (and, for a failed write, in errno).
bool drawHeatMap(const HeatMap& map, PictureFormat format, std::FILE* out, std::string& error);
bool drawThrowPlot(const std::vector<PlottedThrow>& throws, PictureFormat format, std::FILE* out,
                   std::string& error);

}  // namespace boomerang
