// boomerang-window-picture: the window's frame, readout and all, painted
// with no display for the README, so that its picture is made from the
// program itself and never goes stale. The program runs on the given keys
// (one character a key) until they are used up; the display it shows then
// (a plot: the keys end on one), with the readout of its flight, is painted by the window's own painter
// through SDL's software renderer into a plain surface.
//
//   boomerang-window-picture KEYS WIDTH HEIGHT OUT.png   writes the picture
//   boomerang-window-picture --check KEYS WIDTH HEIGHT FILE.png
//                                        says whether FILE.png is that picture
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "app/Readout.h"
#include "console/ScriptedHost.h"
#include "host/common/PngFile.h"
#include "host/common/ReadoutText.h"
#include "host/common/RgbImage.h"
#include "host/window/ScreenPainter.h"

namespace boomerang {
namespace {

class PictureHost : public ScriptedHost, public ProgramObserver {
 public:
  explicit PictureHost(std::string_view keys) {
    for (const char c : keys) add(ScriptedKey{KeyString(1, c), 0});
  }
  void flightReport(const FlightReport& report) override { readout_ = readoutText(report); }
  const ReadoutText& readout() const { return readout_; }

 private:
  ReadoutText readout_;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "boomerang-window-picture: %s\n", message.c_str());
  return 1;
}

int run(int argc, char** argv) {
  const bool check = argc > 1 && std::string_view(argv[1]) == "--check";
  const int first = check ? 2 : 1;
  if (argc != first + 4) {
    std::fprintf(stderr, "usage: boomerang-window-picture [--check] KEYS WIDTH HEIGHT FILE.png\n");
    return 2;
  }
  const std::string keys = argv[first];
  const int width = std::atoi(argv[first + 1]);
  const int height = std::atoi(argv[first + 2]);
  const std::string path = argv[first + 3];
  if (width < 320 || height < 200 || width > 8192 || height > 8192) return fail("the size must be 320 x 200 to 8192 x 8192");

  PictureHost host(keys);
  runProgram(host, host);
  if (!host.ended()) return fail("the program did not end");
  const RgbImage screen = renderDisplay(host.finalDisplay());

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return fail(SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    SDL_FreeSurface(surface);
    return fail(SDL_GetError());
  }
  RgbImage frame;
  std::string error;
  {
    ScreenPainter painter(renderer);
    if (!painter.paint(screen, error, ReadoutScene{host.readout(), false, std::nullopt})) {
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
      return fail(error);
    }
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame.pixels.data(), width * 3) != 0) {
      error = SDL_GetError();
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (!error.empty()) return fail(error);

  if (!check) return writePng(path, frame, error) ? 0 : fail(error);
  RgbImage committed;
  if (!readPng(path, committed, error)) return fail(error);
  if (!(committed.width == frame.width && committed.height == frame.height && committed.pixels == frame.pixels)) {
    return fail(path + " is not the window's picture as the program now paints it (make pictures makes it anew)");
  }
  return 0;
}

}  // namespace
}  // namespace boomerang

int main(int argc, char** argv) { return boomerang::run(argc, argv); }
