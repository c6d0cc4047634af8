// The lettering of the window's own texts (the readout, its hint, the
// screenshot note): DejaVu Sans through SDL2_ttf where the font file is
// found, or else the screens' 8 x 8 font at a whole multiple of its size.
// Either one measures a line in output pixels and draws it onto a surface.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/RgbImage.h"

namespace boomerang {

class ReadoutFont {
 public:
  // The font files looked for, in order: DejaVu Sans where Debian, Fedora,
  // Arch and a hand-made install put it.
  static std::vector<std::string> defaultPaths();

  // The first of `paths` that opens; with none (or without SDL2_ttf in the
  // build) the bitmap font, and message() says so in one line.
  explicit ReadoutFont(const std::vector<std::string>& paths = defaultPaths());
  ReadoutFont(const ReadoutFont&) = delete;
  ReadoutFont& operator=(const ReadoutFont&) = delete;
  ~ReadoutFont();

  bool trueType() const { return font_ != nullptr; }
  const std::string& path() const { return path_; }
  const std::string& message() const { return message_; }

  // Takes the smallest size whose rows are at least `pixels` tall.
  void setRowHeight(int pixels);
  // From the top of one line to the top of the next, in pixels.
  int rowHeight() const { return rowHeight_; }
  // The width of a line of UTF-8 text, in pixels.
  int width(std::string_view utf8) const;
  // The width of the line at the size of setRowHeight(row), remembered, so
  // that sizes can be tried at every frame for nothing; the size set before
  // stays set.
  int widthAtRow(const std::string& utf8, int row);
  // Whether the font has a glyph of its own for the character.
  bool hasGlyph(char32_t code) const;
  // The line in `ink` on a transparent ARGB8888 surface a rowHeight() tall,
  // for the caller to free; null for an empty line or when SDL fails.
  SDL_Surface* render(std::string_view utf8, Rgb ink) const;

 private:
  struct TtfFont;
  TtfFont* font_ = nullptr;
  std::string path_;
  std::string message_;
  bool ttfStarted_ = false;
  int rowHeight_ = 10;
  int scale_ = 1;     // the bitmap font's multiple
  int pointSize_ = 0; // the TrueType font's size
  int askedRow_ = 0;   // the row height last asked for
  mutable std::map<std::pair<std::string, int>, int> widths_;  // by text and asked row
};

}  // namespace boomerang
