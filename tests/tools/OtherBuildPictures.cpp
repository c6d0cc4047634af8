// A pictures module from another build, as an old install leaves it: its
// entry points are there, but its identity is not the explorer's. Drawing
// through it would be wrong, so its drawings fail loudly if ever reached.
// Built twice: as a module of another version, and as one of this version
// whose types have the same sizes but come from other headers
// (BOOMERANG_OTHER_INTERFACE), as an earlier build of the same version
// leaves it.
#include <cstdio>
#include <cstdlib>

#ifdef BOOMERANG_OTHER_INTERFACE
#include "tools/explore/PicturesModule.h"
#endif

#define BOOMERANG_EXPORT __attribute__((visibility("default")))

extern "C" {

BOOMERANG_EXPORT const char* boomerang_pictures_identity() {
#ifdef BOOMERANG_OTHER_INTERFACE
  static const std::string identity = boomerang::picturesIdentity();
  return identity.c_str();
#else
  return "boomerang 0.1.0 pictures 1 (heat map 1)";
#endif
}

BOOMERANG_EXPORT bool boomerang_pictures_draw_heat_map(const void*, int, std::FILE*, void*) { std::abort(); }

BOOMERANG_EXPORT bool boomerang_pictures_draw_throw_plot(const void*, int, std::FILE*, void*) { std::abort(); }

}  // extern "C"
