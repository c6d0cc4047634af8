// One frame: upload the picture, scale it into the 4:3 rectangle, present.
#include "host/window/ScreenPainter.h"

namespace boomerang {

ScreenPainter::~ScreenPainter() { reset(); }

void ScreenPainter::reset() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

bool ScreenPainter::paint(const RgbImage& image, std::string& error) {
  if (texture_ == nullptr || textureWidth_ != image.width || textureHeight_ != image.height) {
    reset();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, image.width,
                                 image.height);
    if (texture_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = image.width;
    textureHeight_ = image.height;
  }
  static_assert(sizeof(Rgb) == 3, "RGB24 rows are packed bytes");
  if (SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 3) != 0) {
    error = SDL_GetError();
    return false;
  }
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  picture_ = pictureRect(outputWidth, outputHeight);
  const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_RenderPresent(renderer_);
  return true;
}

void ScreenPainter::paintBlack() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

}  // namespace boomerang
