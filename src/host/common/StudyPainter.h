// The study view's draw list painted with cairo: anti-aliased lines, filled
// shapes and text in DejaVu Sans (or the system's sans-serif), in the list's
// order. Built where cairo is found (target study-painter).
#pragma once

#include <string>

#include "host/common/RgbImage.h"
#include "study/StudyScene.h"

typedef struct _cairo cairo_t;  // as cairo.h declares it

namespace boomerang {

// Paints the list on a context whose user space is the list's pixels.
void paintDrawList(cairo_t* cr, const DrawList& list);

// The list as a picture of its width and height; false with the reason in
// `error` when cairo cannot make it (a size it refuses, no memory).
bool paintDrawListImage(const DrawList& list, RgbImage& image, std::string& error);

// Gives back the caches cairo and the font library keep to the end of the
// process, once the last picture of a run is painted.
void releasePainterCaches();

}  // namespace boomerang
