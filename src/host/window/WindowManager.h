// Whether the desktop's window manager can make a window fullscreen. Without
// one (a bare X server) nobody acts on the fullscreen request, so the window
// covers the display itself, and goes back to its own size afterwards.
#pragma once

#include <SDL.h>

namespace boomerang {

// True for every desktop that is not plain X11, and for X11 with a window
// manager that announces fullscreen support.
bool windowManagerHandlesFullscreen(SDL_Window* window);

}  // namespace boomerang
