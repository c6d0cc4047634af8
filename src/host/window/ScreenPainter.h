// Draws the screen's RGB picture into an SDL renderer: one streaming texture
// at the screen's own size, scaled nearest-neighbour into the 4:3 picture of
// the output, black around it.
#pragma once

#include <SDL.h>

#include <string>

#include "host/common/RgbImage.h"
#include "host/window/PictureLayout.h"

namespace boomerang {

class ScreenPainter {
 public:
  explicit ScreenPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;
  ~ScreenPainter();

  // Draws and presents one frame; false with `error` set when SDL fails.
  bool paint(const RgbImage& image, std::string& error);
  // Draws and presents an all-black frame.
  void paintBlack();
  // Forgets the texture, after the renderer has lost it.
  void reset();

  // Where the picture went in the last frame, in output pixels.
  PictureRect lastPicture() const { return picture_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  PictureRect picture_;
};

}  // namespace boomerang
