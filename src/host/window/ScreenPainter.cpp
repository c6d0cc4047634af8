// One frame: upload the picture, pre-scale it, scale it into the 4:3
// rectangle, present.
#include "host/window/ScreenPainter.h"

#include <cstddef>

namespace boomerang {

ScreenPainter::~ScreenPainter() { reset(); }

void ScreenPainter::reset() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  texture_ = target_ = nullptr;
  textureWidth_ = textureHeight_ = targetWidth_ = targetHeight_ = 0;
}

bool ScreenPainter::upload(const RgbImage& image, std::string& error) {
  if (texture_ == nullptr || textureWidth_ != image.width || textureHeight_ != image.height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    // 32-bit pixels are what renderers and window surfaces hold natively,
    // so that scaling needs no conversion on the way.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, image.width,
                                 image.height);
    if (texture_ == nullptr) {
      textureWidth_ = textureHeight_ = 0;
      error = SDL_GetError();
      return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = image.width;
    textureHeight_ = image.height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    const Rgb* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      row[x] = (Uint32{source[x].r} << 16) | (Uint32{source[x].g} << 8) | Uint32{source[x].b};
    }
  }
  SDL_UnlockTexture(texture_);
  return true;
}

bool ScreenPainter::preScale(int width, int height) {
  if (targetsUnavailable_) return false;
  if (target_ == nullptr || targetWidth_ != width || targetHeight_ != height) {
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target_ == nullptr) {
      targetWidth_ = targetHeight_ = 0;
      targetsUnavailable_ = true;
      return false;
    }
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    targetWidth_ = width;
    targetHeight_ = height;
  }
  if (SDL_SetRenderTarget(renderer_, target_) != 0) {
    targetsUnavailable_ = true;
    return false;
  }
  const bool copied = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!copied) targetsUnavailable_ = true;
  return copied;
}

bool ScreenPainter::paint(const RgbImage& image, std::string& error) {
  if (!upload(image, error)) return false;
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
    error = SDL_GetError();
    return false;
  }
  layout_ = pictureLayout(outputWidth, outputHeight, image.width, image.height, integerScaling_);
  SDL_Texture* picture = texture_;
  if (layout_.smooth && preScale(image.width * layout_.repeatX, image.height * layout_.repeatY)) picture = target_;
  const SDL_Rect destination{layout_.rect.x, layout_.rect.y, layout_.rect.width, layout_.rect.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (SDL_RenderCopy(renderer_, picture, nullptr, &destination) != 0) {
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
