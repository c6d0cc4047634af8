// The pictures module's entry points: its identity, and the two drawings
// behind C names. Everything else in the module stays hidden.
#include "tools/explore/PicturesModule.h"

#define BOOMERANG_EXPORT __attribute__((visibility("default")))

extern "C" {

BOOMERANG_EXPORT const char* boomerang_pictures_identity() {
  static const std::string identity = boomerang::picturesIdentity();
  return identity.c_str();
}

BOOMERANG_EXPORT bool boomerang_pictures_draw_heat_map(const boomerang::HeatMap* map, boomerang::PictureFormat format,
                                                       std::FILE* out, std::string* error) {
  return boomerang::drawHeatMap(*map, format, out, *error);
}

BOOMERANG_EXPORT bool boomerang_pictures_draw_throw_plot(const std::vector<boomerang::PlottedThrow>* throws,
                                                         boomerang::PictureFormat format, std::FILE* out,
                                                         std::string* error) {
  return boomerang::drawThrowPlot(*throws, format, out, *error);
}

}  // extern "C"
