// Built in place of the drawing when cairo is missing: the options refuse
// --map and --plot, so these are never reached.
#include "tools/explore/Drawing.h"

namespace boomerang {

namespace {

bool noPictures(std::string& error) {
  error = "this build draws no pictures (cairo was not found)";
  return false;
}

}  // namespace

bool pictureDrawingReady(std::string& error) { return noPictures(error); }

bool drawHeatMap(const HeatMap&, PictureFormat, std::FILE*, std::string& error) { return noPictures(error); }

bool drawThrowPlot(const std::vector<PlottedThrow>&, PictureFormat, std::FILE*, std::string& error) {
  return noPictures(error);
}

}  // namespace boomerang
