// The pixels of the study view: its draw list painted with cairo into an
// image of the window's drawable size, kept from frame to frame, in the
// 32-bit layout that SDL's RGB888 textures take as they are.
#pragma once

#include <cstdint>
#include <string>

#include "study/StudyScene.h"

typedef struct _cairo_surface cairo_surface_t;  // as cairo.h declares it

namespace boomerang {

class StudyCanvas {
 public:
  StudyCanvas() = default;
  StudyCanvas(const StudyCanvas&) = delete;
  StudyCanvas& operator=(const StudyCanvas&) = delete;
  ~StudyCanvas();

  // Whether this build paints the study view (cairo was found).
  static bool available();
  // Paints the list; false with the reason in `error`.
  bool paint(const DrawList& list, std::string& error);
  // The last picture's pixels, `pitch` bytes a row.
  const std::uint8_t* pixels() const;
  int pitch() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Gives the image back, when the view closes.
  void release();
  // Gives back the caches cairo and the font library keep to the end of the
  // process, once the window that painted with them goes.
  static void releaseCaches();

 private:
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace boomerang
