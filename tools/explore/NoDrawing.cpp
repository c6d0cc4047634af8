// Built in place of the drawing when cairo is missing: the options refuse
// --map and --plot, so these are never reached.
#include "tools/explore/Drawing.h"

namespace boomerang {

bool pictureDrawingReady(std::string& error) {
  error = "this build draws no pictures (cairo was not found)";
  return false;
}

bool drawHeatMap(const HeatMap&, PictureFormat, std::FILE*, std::string& error) {
  error = "this build draws no pictures (cairo was not found)";
  return false;
}

bool drawThrowPlot(const std::vector<PlottedThrow>&, PictureFormat, std::FILE*, std::string& error) {
  error = "this build draws no pictures (cairo was not found)";
  return false;
}

}  // namespace boomerang
