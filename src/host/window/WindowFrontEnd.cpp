// The window front-end's entry point: open the window, run the program on it.
#include "host/window/WindowFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/Program.h"
#include "host/window/StopSignals.h"
#include "host/window/WindowHost.h"

namespace boomerang {

int runWindowFrontEnd(const HostOptions& options) {
  // SDL's event queue lives from before the signal listener starts to after
  // it has stopped, so that its quit event always has a queue to go to.
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "boomerang: cannot open a window (%s)\n", SDL_GetError());
    return kFrontEndUnavailable;
  }
  int status = 0;
  int signal = 0;
  {
    StopSignals signals;
    std::string error;
    std::unique_ptr<WindowHost> host = WindowHost::open(options, error);
    if (!host) {
      std::fprintf(stderr, "boomerang: cannot open a window (%s)\n", error.c_str());
      status = kFrontEndUnavailable;
    } else {
      status = runProgram(*host, *host, options.launch).exitStatus();
      // The window goes before the status is told.
      host.reset();
    }
    signal = StopSignals::received();
  }
  SDL_Quit();
  return signal != 0 ? 128 + signal : status;
}

}  // namespace boomerang
