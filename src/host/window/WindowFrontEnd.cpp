// The window front-end's entry point: open the window, run the program on it.
#include "host/window/WindowFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/Program.h"
#include "host/window/WindowHost.h"

namespace boomerang {

int runWindowFrontEnd(const HostOptions& options) {
  std::string error;
  std::unique_ptr<WindowHost> host = WindowHost::open(options, error);
  if (!host) {
    std::fprintf(stderr, "boomerang: cannot open a window (%s)\n", error.c_str());
    SDL_Quit();
    return kFrontEndUnavailable;
  }
  const ProgramOutcome outcome = runProgram(*host, options.launch);
  host.reset();
  SDL_Quit();
  return outcome.exitStatus();
}

}  // namespace boomerang
