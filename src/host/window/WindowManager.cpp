// The window manager check through the X11 root window's properties: a
// window manager that follows the desktop conventions names its own check
// window there and lists the fullscreen state among what it supports.
#include "host/window/WindowManager.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#ifdef BOOMERANG_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace boomerang {

#ifdef BOOMERANG_HAVE_X11
namespace {

int ignoreXError(::Display*, XErrorEvent*) { return 0; }

// The windows or atoms of a property, or none when it is missing.
int propertyIds(::Display* display, Window window, Atom property, Atom type, unsigned long* out, int capacity) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                         &data) != Success ||
      data == nullptr) {
    return 0;
  }
  int n = 0;
  if (actualType == type && format == 32) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && n < capacity; ++i) out[n++] = ids[i];
  }
  XFree(data);
  return n;
}

bool x11HandlesFullscreen(::Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  unsigned long manager = 0;
  if (propertyIds(display, root, check, XA_WINDOW, &manager, 1) != 1) return false;
  // A window manager that has gone leaves its properties behind; its check
  // window names itself only while it lives.
  XSync(display, False);
  int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
  unsigned long self = 0;
  const bool alive = propertyIds(display, manager, check, XA_WINDOW, &self, 1) == 1 && self == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!alive) return false;
  std::vector<unsigned long> atoms(1024);
  const int n = propertyIds(display, root, supported, XA_ATOM, atoms.data(), static_cast<int>(atoms.size()));
  return std::find(atoms.begin(), atoms.begin() + n, fullscreen) != atoms.begin() + n;
}

}  // namespace
#endif

bool windowManagerHandlesFullscreen([[maybe_unused]] SDL_Window* window) {
#ifdef BOOMERANG_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return x11HandlesFullscreen(info.info.x11.display);
  }
#endif
  return true;
}

}  // namespace boomerang
