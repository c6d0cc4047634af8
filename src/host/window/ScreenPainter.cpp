// One frame: upload the picture, pre-scale it, scale it into the 4:3
// rectangle, present.
#include "host/window/ScreenPainter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "console/Font.h"

namespace boomerang {

ScreenPainter::ScreenPainter(SDL_Renderer* renderer, bool integerScaling, std::unique_ptr<ReadoutFont> font)
    : renderer_(renderer), integerScaling_(integerScaling), font_(std::move(font)) {
  // A null font falls back to one built from the default paths, so the drawing code can use font_
  // without testing it.
  if (!font_) font_ = std::make_unique<ReadoutFont>();
  SDL_RendererInfo info{};
  // The software renderer draws into a surface whose pixels outlast a present, which lets paint()
  // copy a part of the frame. Elsewhere the back buffer is undefined after SDL_RenderPresent, so
  // the flag stays false there and also when the renderer's info can't be read.
  keepsFrame_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                std::strcmp(info.name, "software") == 0;
}

// The textures belong to the renderer, so the painter has to be destroyed while the renderer still
// exists.
ScreenPainter::~ScreenPainter() { reset(); }

// Frees every texture and zeroes the sizes beside it, so the next paint creates what it needs
// again. targetsUnavailable_ is left as it stands: a renderer that has refused a target texture
// isn't asked again.
void ScreenPainter::reset() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  if (view_ != nullptr) SDL_DestroyTexture(view_);
  texture_ = target_ = view_ = nullptr;
  textureWidth_ = textureHeight_ = targetWidth_ = targetHeight_ = viewWidth_ = viewHeight_ = 0;
  for (KeptFrame& frame : kept_) {
    if (frame.texture != nullptr) SDL_DestroyTexture(frame.texture);
    frame = KeptFrame{};
  }
  shownKept_ = -1;
  dropLines();
}

void ScreenPainter::dropLines() {
  for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
  lines_.clear();
}

// Copies the screen's picture into a streaming texture at its own size, recreated when that size
// changes. On failure `error` holds SDL's text.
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
    // Rows are stepped by the pitch in bytes, since a locked texture's rows may be longer than
    // width * 4.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    const Rgb* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // Red goes in bits 16 to 23, green in 8 to 15, blue in 0 to 7: {170, 85, 0} becomes
      // 0x00AA5500.
      row[x] = (Uint32{source[x].r} << 16) | (Uint32{source[x].g} << 8) | Uint32{source[x].b};
    }
  }
  SDL_UnlockTexture(texture_);
  return true;
}

// First step of the smooth scale: the picture is enlarged with hard edges into target_, which is
// then scaled linearly into its rectangle, so that blur is confined to the edges of the enlarged
// pixels. False isn't an error: drawPicture() then scales texture_ straight to the rectangle with
// nearest sampling.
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
  // compose() calls this with a kept frame as the target. Restoring that target, not the window,
  // keeps the rest of the frame going to the right place.
  SDL_Texture* const drawingInto = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, target_) != 0) {
    targetsUnavailable_ = true;
    return false;
  }
  const bool copied = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer_, drawingInto);
  if (!copied) targetsUnavailable_ = true;
  return copied;
}

// Draws the picture and its readout into whatever target is current, whose size must be width x
// height. It doesn't present. layout_ and drawing_ are left describing this frame, and compose()
// and changedArea() read them afterwards.
bool ScreenPainter::drawPicture(const RgbImage& image, int width, int height, std::string& error) {
  if (!upload(image, error)) return false;
  layout_ = pictureLayout(width, height, image.width, image.height, integerScaling_);
  SDL_Texture* picture = texture_;
  if (layout_.smooth && preScale(image.width * layout_.repeatX, image.height * layout_.repeatY)) picture = target_;
  const SDL_Rect destination{layout_.rect.x, layout_.rect.y, layout_.rect.width, layout_.rect.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (SDL_RenderCopy(renderer_, picture, nullptr, &destination) != 0) {
    error = SDL_GetError();
    return false;
  }
  drawing_ = layoutReadout(scene_, layout_.rect, width, height, image, *font_);
  drawReadout();
  return true;
}

// Gives the texture of one line of text, rendered once for each text, ink and row height. A line
// that couldn't be rendered is remembered too, with a null texture, so it isn't tried again at
// every frame.
SDL_Texture* ScreenPainter::lineTexture(const ReadoutRun& run, int& width, int& height) {
  const std::uint32_t ink = (std::uint32_t{run.ink.r} << 16) | (std::uint32_t{run.ink.g} << 8) | run.ink.b;
  const auto key = std::make_tuple(run.text, ink, run.row);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    font_->setRowHeight(run.row);
    SDL_Surface* surface = font_->render(run.text, run.ink);
    Line line;
    if (surface != nullptr) {
      line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
      if (line.texture != nullptr) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    it = lines_.emplace(key, line).first;
  }
  it->second.used = true;
  width = it->second.width;
  height = it->second.height;
  return it->second.texture;
}

void ScreenPainter::drawReadout() {
  if (drawing_.boxes.empty() && drawing_.runs.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const ReadoutBox& box : drawing_.boxes) {
    SDL_SetRenderDrawColor(renderer_, box.colour.r, box.colour.g, box.colour.b, box.alpha);
    const SDL_Rect rect{box.rect.x, box.rect.y, box.rect.width, box.rect.height};
    SDL_RenderFillRect(renderer_, &rect);
  }
  // Blending was for the translucent boxes: at alpha 192 a black band leaves about a quarter of
  // the picture's brightness. The text needs no draw blend mode, as its textures carry their own.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The marks are cleared before the runs are drawn and set again by lineTexture(), so after the
  // loop they name exactly this frame's lines.
  for (auto& [key, line] : lines_) line.used = false;
  for (const ReadoutRun& run : drawing_.runs) {
    int w = 0, h = 0;
    SDL_Texture* texture = lineTexture(run, w, h);
    if (texture == nullptr) continue;
    const SDL_Rect to{run.x, run.y, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
  }
  // Lines no frame shows any more go; those of a blink's other phase stay.
  if (lines_.size() > 256) {
    for (auto it = lines_.begin(); it != lines_.end();) {
      if (it->second.used) {
        ++it;
      } else {
        SDL_DestroyTexture(it->second.texture);
        // erase() returns the next entry, since the erased iterator can't be advanced.
        it = lines_.erase(it);
      }
    }
  }
}

// Draws a whole frame into a kept texture of the output's size. When a target texture can't be had
// it returns false with `error` untouched, which paint() takes as the sign to draw directly.
bool ScreenPainter::compose(KeptFrame& frame, const RgbImage& image, int width, int height, std::string& error) {
  if (targetsUnavailable_) return false;
  if (frame.texture == nullptr || frame.width != width || frame.height != height) {
    if (frame.texture != nullptr) SDL_DestroyTexture(frame.texture);
    // Forgets the destroyed texture at once, so a failed creation below leaves no dangling
    // pointer.
    frame = KeptFrame{};
    frame.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frame.texture == nullptr) {
      targetsUnavailable_ = true;
      return false;
    }
    SDL_SetTextureScaleMode(frame.texture, SDL_ScaleModeNearest);
    frame.width = width;
    frame.height = height;
  }
  // Emptied before drawing, so that a frame whose drawing fails halfway can't be matched by
  // paint() later.
  frame.image = RgbImage{};
  if (SDL_SetRenderTarget(renderer_, frame.texture) != 0) {
    targetsUnavailable_ = true;
    return false;
  }
  const bool drawn = drawPicture(image, width, height, error);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (drawn) {
    frame.image = image;
    frame.scene = scene_;
    frame.drawing = drawing_;
  }
  return drawn;
}

bool ScreenPainter::paintDirectly(const RgbImage& image, int width, int height, std::string& error) {
  if (!drawPicture(image, width, height, error)) return false;
  drawn_ = {0, 0, width, height};
  SDL_RenderPresent(renderer_);
  return true;
}

// The part of the output that differs between two frames with the same layout and readout; empty
// when no pixel changed, everything when the image sizes differ.
SDL_Rect ScreenPainter::changedArea(const RgbImage& before, const RgbImage& after, int width, int height) const {
  const SDL_Rect all{0, 0, width, height};
  if (before.width != after.width || before.height != after.height) return all;
  int left = after.width, right = -1, top = after.height, bottom = -1;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (before.at(x, y) == after.at(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  // The changed source pixels in the output, widened by the smooth scale's reach.
  const PictureRect& r = layout_.rect;
  const int margin = 2;
  // Near edges round down and far edges up. With a 320 wide image in a rectangle at x = 160, 960
  // wide, a change in column 10 alone gives x0 = 160 + 30 - 2 = 188 and x1 = 160 + 33 + 2 = 195.
  const int x0 = std::max(0, r.x + left * r.width / after.width - margin);
  const int x1 = std::min(width, r.x + ((right + 1) * r.width + after.width - 1) / after.width + margin);
  const int y0 = std::max(0, r.y + top * r.height / after.height - margin);
  const int y1 = std::min(height, r.y + ((bottom + 1) * r.height + after.height - 1) / after.height + margin);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Shows the picture with its readout, reusing either of two kept frames when image, scene and
// output size all match. A screen that blinks between two states is thus composed once for each.
// `error` must come in empty, as its being empty after a failed compose() selects the direct path.
bool ScreenPainter::paint(const RgbImage& image, std::string& error, const ReadoutScene& scene) {
  scene_ = scene;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    error = SDL_GetError();
    return false;
  }
  int use = -1;
  for (int i = 0; i < 2; ++i) {
    const KeptFrame& k = kept_[i];
    if (k.texture != nullptr && k.width == width && k.height == height && k.image.width == image.width &&
        k.image.height == image.height && k.image.pixels == image.pixels && k.scene == scene) {
      use = i;
    }
  }
  if (use < 0) {
    // The frame on screen is spared, because changedArea() needs its image for the comparison.
    use = shownKept_ == 0 ? 1 : 0;
    if (!compose(kept_[use], image, width, height, error)) {
      shownKept_ = -1;
      return error.empty() ? paintDirectly(image, width, height, error) : false;
    }
  } else {
    // No drawing happens for a reused frame, so the layout and readout it was made with are set
    // here.
    layout_ = pictureLayout(width, height, image.width, image.height, integerScaling_);
    drawing_ = kept_[use].drawing;
  }
  // On a renderer that keeps its frame, only what differs from the frame on screen.
  SDL_Rect area{0, 0, width, height};
  const KeptFrame* shown = shownKept_ >= 0 ? &kept_[shownKept_] : nullptr;
  // The readouts must be equal because changedArea() compares the screen's pixels alone. Painting
  // the frame already shown again copies all of it.
  if (keepsFrame_ && shown != nullptr && shownKept_ != use && shown->width == width && shown->height == height &&
      shown->drawing == kept_[use].drawing) {
    area = changedArea(shown->image, image, width, height);
  }
  drawn_ = area;
  // A kept frame is as large as the output, so one rectangle serves as source and destination.
  if (area.w > 0 && area.h > 0 && SDL_RenderCopy(renderer_, kept_[use].texture, &area, &area) != 0) {
    error = SDL_GetError();
    shownKept_ = -1;
    return false;
  }
  shownKept_ = use;
  SDL_RenderPresent(renderer_);
  return true;
}

// Shows a ready-made view stretched over the whole output with `drawing` on top, bypassing the
// kept frames. The pixels are 32-bit in the order upload() writes, `pitch` bytes to a row.
bool ScreenPainter::paintView(const std::uint8_t* pixels, int pitch, int width, int height, const ReadoutDrawing& drawing,
                              std::string& error) {
  // Whatever is on screen now, it is no kept frame.
  shownKept_ = -1;
  if (view_ == nullptr || viewWidth_ != width || viewHeight_ != height) {
    if (view_ != nullptr) SDL_DestroyTexture(view_);
    view_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // Zeroed before the test, so the sizes never describe a texture that wasn't created.
    viewWidth_ = viewHeight_ = 0;
    if (view_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    viewWidth_ = width;
    viewHeight_ = height;
  }
  if (SDL_UpdateTexture(view_, nullptr, pixels, pitch) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (SDL_RenderCopy(renderer_, view_, nullptr, nullptr) != 0) {
    error = SDL_GetError();
    return false;
  }
  drawing_ = drawing;
  drawReadout();
  drawn_ = {0, 0, width, height};
  SDL_RenderPresent(renderer_);
  return true;
}

// Gives back the view's texture while the view isn't shown; the next paintView() creates it again.
void ScreenPainter::releaseView() {
  if (view_ != nullptr) SDL_DestroyTexture(view_);
  view_ = nullptr;
  viewWidth_ = viewHeight_ = 0;
}

void ScreenPainter::paintBlack() {
  // The kept frames stay valid, but the next paint() has to copy a whole one over the black.
  shownKept_ = -1;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

}  // namespace boomerang
