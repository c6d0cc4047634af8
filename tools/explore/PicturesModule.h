// What the explorer and its pictures module agree on. The drawing, with cairo
// and the font libraries under it, lives in a module of its own that the
// explorer loads only when it draws a --map or a --plot, so that every other
// run starts without them. The module is found at one place fixed relative
// to the explorer's own file; these names and the build identity below are
// all that passes between the two.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/explore/Drawing.h"

namespace boomerang {

// The module's file name, and the entry points it exports (C names, so that
// dlsym finds them without C++ mangling).
inline constexpr const char* kPicturesModuleName = "boomerang-explore-pictures.so";
inline constexpr const char* kPicturesIdentitySymbol = "boomerang_pictures_identity";
inline constexpr const char* kHeatMapSymbol = "boomerang_pictures_draw_heat_map";
inline constexpr const char* kThrowPlotSymbol = "boomerang_pictures_draw_throw_plot";

// A module is used only by the explorer of its own build: same version, same
// headers for what it is handed (BOOMERANG_PICTURES_INTERFACE, their digest,
// tools/CMakeLists.txt), same layout of it.
inline std::string picturesIdentity() {
  return std::string("boomerang ") + BOOMERANG_PICTURES_VERSION + " pictures " + BOOMERANG_PICTURES_INTERFACE +
         " (heat map " + std::to_string(sizeof(HeatMap)) + ", throw " + std::to_string(sizeof(PlottedThrow)) +
         ", position " + std::to_string(sizeof(Position)) + ", string " + std::to_string(sizeof(std::string)) + ")";
}

extern "C" {
using PicturesIdentityFunction = const char* (*)();
using HeatMapFunction = bool (*)(const HeatMap* map, PictureFormat format, std::FILE* out, std::string* error);
using ThrowPlotFunction = bool (*)(const std::vector<PlottedThrow>* throws, PictureFormat format, std::FILE* out,
                                   std::string* error);
}

}  // namespace boomerang
