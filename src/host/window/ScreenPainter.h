// Draws the screen's RGB picture into an SDL renderer: a streaming texture at
// the screen's own size, repeated nearest-neighbour into a target texture of
// the whole pre-scale, then scaled smoothly into the 4:3 picture of the output
// (integer scaling: the screen texture straight into its blocks), black
// around it, and the readout of a flight in that black or over the picture. The output size is asked of the renderer at every frame, so
// that HiDPI drawables and fullscreen changes are always drawn at their size.
//
// The last two whole frames are kept as textures at the output's size, so
// that a picture seen before (the other phase of a blink) costs one copy,
// and on a renderer that keeps its frame between presents (SDL's software
// renderer) a copy of only the part that differs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "host/common/ReadoutText.h"
#include "host/common/RgbImage.h"
#include "host/window/PictureLayout.h"
#include "host/window/ReadoutFont.h"
#include "host/window/ReadoutPanel.h"

namespace boomerang {

class ScreenPainter {
 public:
  // Draws its texts in `font`, or in the font found in the usual places.
  explicit ScreenPainter(SDL_Renderer* renderer, bool integerScaling = false, std::unique_ptr<ReadoutFont> font = {});
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;
  ~ScreenPainter();

  // Draws and presents one frame; false with `error` set when SDL fails.
  // The readout, its hint and a screenshot's note go around the picture
  // (ReadoutPanel.h).
  bool paint(const RgbImage& image, std::string& error, const ReadoutScene& scene = {});
  // Draws and presents a frame of the output's whole size from 32-bit
  // 0x00RRGGBB pixels (`pitch` bytes a row) of that size, with `drawing`
  // over it: the study view in place of the picture. The next paint of a
  // picture draws all of it again.
  bool paintView(const std::uint8_t* pixels, int pitch, int width, int height, const ReadoutDrawing& drawing,
                 std::string& error);
  // Gives back the study view's frame, once the view is closed.
  void releaseView();
  // Draws and presents an all-black frame.
  void paintBlack();
  // Forgets the textures, after the renderer has lost them.
  void reset();

  // Where the picture went in the last frame, and how, in output pixels.
  PictureLayout lastLayout() const { return layout_; }
  PictureRect lastPicture() const { return layout_.rect; }
  // The output pixels the last frame drew afresh (all of them, or the part
  // of a kept frame that differs from the one shown before).
  SDL_Rect lastDrawn() const { return drawn_; }
  // Where the readout went in the last frame, and all that was drawn around the picture.
  ReadoutDrawing::Place lastReadoutPlace() const { return drawing_.place; }
  const ReadoutDrawing& lastReadout() const { return drawing_; }
  ReadoutFont& font() { return *font_; }

 private:
  struct KeptFrame {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    RgbImage image;  // what it shows
    ReadoutScene scene;
    ReadoutDrawing drawing;
  };

  bool upload(const RgbImage& image, std::string& error);
  // The screen repeated into the target texture; false when the renderer
  // cannot draw into textures (the picture is then scaled directly).
  bool preScale(int width, int height);
  // The whole frame of `image`, bars included, into the render target.
  bool drawPicture(const RgbImage& image, int width, int height, std::string& error);
  // The readout's drawing, over what is drawn.
  void drawReadout();
  // The line as a texture, made once and kept while frames use it.
  SDL_Texture* lineTexture(const ReadoutRun& run, int& width, int& height);
  void dropLines();
  // The whole frame of `image` into a kept frame; false when the renderer
  // cannot keep frames.
  bool compose(KeptFrame& frame, const RgbImage& image, int width, int height, std::string& error);
  bool paintDirectly(const RgbImage& image, int width, int height, std::string& error);
  // The output pixels that change between the pictures of two kept frames.
  SDL_Rect changedArea(const RgbImage& before, const RgbImage& after, int width, int height) const;

  SDL_Renderer* renderer_;
  bool integerScaling_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Texture* view_ = nullptr;  // the study view's frame
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  bool targetsUnavailable_ = false;
  bool keepsFrame_ = false;  // the renderer's output survives a present
  KeptFrame kept_[2];
  int shownKept_ = -1;       // the kept frame on screen, -1 for none
  PictureLayout layout_;
  SDL_Rect drawn_{};
  std::unique_ptr<ReadoutFont> font_;
  ReadoutScene scene_;      // of the frame being painted
  ReadoutDrawing drawing_;  // of the frame last painted
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool used = false;
  };
  std::map<std::tuple<std::string, std::uint32_t, int>, Line> lines_;
};

}  // namespace boomerang
