// A pictures module from another build, as an old install leaves it: its
// entry points are there, but its identity is not the explorer's. Drawing
// through it would be wrong, so its drawings fail loudly if ever reached.
#include <cstdio>
#include <cstdlib>

#define BOOMERANG_EXPORT __attribute__((visibility("default")))

extern "C" {

BOOMERANG_EXPORT const char* boomerang_pictures_identity() { return "boomerang 0.1.0 pictures 1 (heat map 1)"; }

BOOMERANG_EXPORT bool boomerang_pictures_draw_heat_map(const void*, int, std::FILE*, void*) { std::abort(); }

BOOMERANG_EXPORT bool boomerang_pictures_draw_throw_plot(const void*, int, std::FILE*, void*) { std::abort(); }

}  // extern "C"
