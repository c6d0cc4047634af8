// Draws the screen's RGB picture into an SDL renderer: a streaming texture at
// the screen's own size, repeated nearest-neighbour into a target texture of
// the whole pre-scale, then scaled smoothly into the 4:3 picture of the output
// (integer scaling: the screen texture straight into its blocks), black
// around it. The output size is asked of the renderer at every frame, so
// that HiDPI drawables and fullscreen changes are always drawn at their size.
#pragma once

#include <SDL.h>

#include <string>

#include "host/common/RgbImage.h"
#include "host/window/PictureLayout.h"

namespace boomerang {

class ScreenPainter {
 public:
  explicit ScreenPainter(SDL_Renderer* renderer, bool integerScaling = false)
      : renderer_(renderer), integerScaling_(integerScaling) {}
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;
  ~ScreenPainter();

  // Draws and presents one frame; false with `error` set when SDL fails.
  bool paint(const RgbImage& image, std::string& error);
  // Draws and presents an all-black frame.
  void paintBlack();
  // Forgets the textures, after the renderer has lost them.
  void reset();

  // Where the picture went in the last frame, and how, in output pixels.
  PictureLayout lastLayout() const { return layout_; }
  PictureRect lastPicture() const { return layout_.rect; }

 private:
  bool upload(const RgbImage& image, std::string& error);
  // The screen repeated into the target texture; false when the renderer
  // cannot draw into textures (the picture is then scaled directly).
  bool preScale(int width, int height);

  SDL_Renderer* renderer_;
  bool integerScaling_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  bool targetsUnavailable_ = false;
  PictureLayout layout_;
};

}  // namespace boomerang
