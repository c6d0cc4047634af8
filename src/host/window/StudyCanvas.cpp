// The study view's image, painted by the study layer's cairo painter.
#include "host/window/StudyCanvas.h"

#ifdef BOOMERANG_HAVE_STUDY_PAINTER
#include <cairo.h>

#include "host/common/StudyPainter.h"
#endif

namespace boomerang {

// Keeps one cairo image surface from frame to frame and repaints the draw list into it. paint()
// makes the surface at first use and again when the list's size changes; pixels() and pitch() then
// point into its memory, so the pointer holds only until a release or a change of size. Built
// without the painter, the same methods are stubs, and paint() fails with a reason.
StudyCanvas::~StudyCanvas() { release(); }

#ifdef BOOMERANG_HAVE_STUDY_PAINTER

bool StudyCanvas::available() { return true; }

void StudyCanvas::releaseCaches() { releasePainterCaches(); }

void StudyCanvas::release() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
}

bool StudyCanvas::paint(const DrawList& list, std::string& error) {
  if (surface_ == nullptr || width_ != list.width || height_ != list.height) {
    release();
    // CAIRO_FORMAT_RGB24 is a native 32-bit word of 0x00RRGGBB: SDL's RGB888.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, list.width, list.height);
    // cairo hands back an error surface rather than null, so the status tells of failure. The size
    // is recorded only after success.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot paint the 3D view: ") + cairo_status_to_string(cairo_surface_status(surface_));
      release();
      return false;
    }
    width_ = list.width;
    height_ = list.height;
  }
  cairo_t* cr = cairo_create(surface_);
  paintDrawList(cr, list);
  // Errors stick to the cairo context, so one look after painting covers every drawing call, but
  // it must come before the destroy.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Pending drawing must reach the memory before pixels() is read directly.
  cairo_surface_flush(surface_);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot paint the 3D view: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

const std::uint8_t* StudyCanvas::pixels() const {
  return surface_ == nullptr ? nullptr : cairo_image_surface_get_data(surface_);
}

int StudyCanvas::pitch() const { return surface_ == nullptr ? 0 : cairo_image_surface_get_stride(surface_); }

#else

bool StudyCanvas::available() { return false; }
void StudyCanvas::releaseCaches() {}
void StudyCanvas::release() {}
bool StudyCanvas::paint(const DrawList&, std::string& error) {
  error = "this build has no 3D view (cairo was not found)";
  return false;
}
const std::uint8_t* StudyCanvas::pixels() const { return nullptr; }
int StudyCanvas::pitch() const { return 0; }

#endif

}  // namespace boomerang
