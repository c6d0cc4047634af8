// The window's lettering: SDL2_ttf where the build has it, the 8 x 8 font otherwise.
#include "host/window/ReadoutFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/Font.h"
#include "host/common/Cp437.h"
#include "host/common/ReadoutText.h"

#ifdef BOOMERANG_HAVE_TTF
#include <SDL_ttf.h>
#endif

namespace boomerang {

// Defined in either build, so that font_ has a complete type to delete; it holds a TTF_Font only
// where SDL2_ttf is compiled in.
struct ReadoutFont::TtfFont {
#ifdef BOOMERANG_HAVE_TTF
  TTF_Font* font = nullptr;
#endif
};

namespace {

constexpr int kCell = 8;

// UTF-8 as code page 437, "?" for what it cannot show.
std::string cp437Text(std::string_view utf8) {
  std::string out;
  for (const char32_t code : codePoints(utf8)) {
    // Control codes become "?" too, although the code page has glyphs for them. Each code point
    // yields exactly one byte, which render() relies on to size its surface.
    const std::optional<std::uint8_t> c = code < 0x20 ? std::nullopt : unicodeToCp437(code);
    out += static_cast<char>(c.value_or('?'));
  }
  return out;
}

}  // namespace

// Order matters: the constructor takes the first path that opens.
std::vector<std::string> ReadoutFont::defaultPaths() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/local/share/fonts/DejaVuSans.ttf"};
}

// Construction doesn't fail for want of a font: font_ stays null, message_ says why, and the other
// methods then use the 8 x 8 font.
ReadoutFont::ReadoutFont([[maybe_unused]] const std::vector<std::string>& paths) {
#ifdef BOOMERANG_HAVE_TTF
  if (TTF_Init() != 0) {
    message_ = std::string("the readout's font cannot be used (") + TTF_GetError() + "): drawn in the screen's font";
    setRowHeight(10);
    return;
  }
  // Lets the destructor call TTF_Quit only after a successful TTF_Init.
  ttfStarted_ = true;
  for (const std::string& candidate : paths) {
    TTF_Font* font = TTF_OpenFont(candidate.c_str(), 16);
    if (font == nullptr) continue;
    font_ = new TtfFont{font};
    path_ = candidate;
    pointSize_ = 16;
    break;
  }
  if (font_ == nullptr) {
    message_ = "no DejaVu Sans font found (Debian's fonts-dejavu-core puts it in /usr/share/fonts/truetype/dejavu): "
               "the readout is drawn in the screen's font";
  }
#else
  message_ = "built without SDL2_ttf: the readout is drawn in the screen's font";
#endif
  // Has to follow the font search, because the sizing depends on whether font_ is set.
  setRowHeight(10);
}

ReadoutFont::~ReadoutFont() {
#ifdef BOOMERANG_HAVE_TTF
  // The font must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
  if (font_ != nullptr) TTF_CloseFont(font_->font);
  if (ttfStarted_) TTF_Quit();
#endif
  delete font_;
}

// Measures at another row height by switching to it and back, so the current size is unchanged for
// the caller. With a TTF font, width() stores the result under this row, and the next call returns
// before any resizing.
int ReadoutFont::widthAtRow(const std::string& utf8, int row) {
  if (const auto it = widths_.find(std::make_pair(utf8, row)); it != widths_.end()) return it->second;
  const int before = askedRow_;
  setRowHeight(row);
  const int w = width(utf8);
  setRowHeight(before);
  return w;
}

void ReadoutFont::setRowHeight(int pixels) {
  pixels = std::max(pixels, 1);
  // Compares with the height asked for, not rowHeight_, which can come out larger; a repeated
  // request thus skips the search below.
  if (pixels == askedRow_) return;
  askedRow_ = pixels;
#ifdef BOOMERANG_HAVE_TTF
  if (font_ != nullptr) {
    // The font's rows are a little more than its size: start below and grow.
    int size = std::max(1, pixels * 4 / 5);
    for (;; ++size) {
      if (TTF_SetFontSize(font_->font, size) != 0) break;
      // For 20 pixels the search starts at size 16 and grows until the font is at least 20 high;
      // the bound of four times the height ends it for a font that never gets there.
      if (TTF_FontHeight(font_->font) >= pixels || size > 4 * pixels) break;
    }
    pointSize_ = size;
    rowHeight_ = std::max(TTF_FontHeight(font_->font), TTF_FontLineSkip(font_->font));
    return;
  }
#endif
  // Rounds up to whole multiples of a ten-pixel row, the 8-pixel cell plus a blank line above and
  // below: 10 gives scale 1, while 11 gives scale 2 and a row of 20.
  scale_ = std::max(1, (pixels + kCell + 1) / (kCell + 2));
  rowHeight_ = scale_ * (kCell + 2);
}

int ReadoutFont::width(std::string_view utf8) const {
#ifdef BOOMERANG_HAVE_TTF
  if (font_ != nullptr) {
    // Wrapping measures the same pieces at every frame: they are remembered.
    auto key = std::make_pair(std::string(utf8), askedRow_);
    // The key carries the row height, so a change of size needs no clearing of the cache.
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0, h = 0;
    if (key.first.empty() || TTF_SizeUTF8(font_->font, key.first.c_str(), &w, &h) != 0) w = 0;
    // Bounds the memory by dropping the whole cache, which costs only measuring again.
    if (widths_.size() > 4096) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
  }
#endif
  return static_cast<int>(textColumns(utf8)) * kCell * scale_;
}

bool ReadoutFont::hasGlyph(char32_t code) const {
#ifdef BOOMERANG_HAVE_TTF
  if (font_ != nullptr) return TTF_GlyphIsProvided32(font_->font, static_cast<Uint32>(code)) != 0;
#endif
  // Matches cp437Text(): true just for the codes that are drawn as themselves and not replaced by
  // "?".
  return code >= 0x20 && unicodeToCp437(code).has_value();
}

// The caller owns the returned surface and has to free it. Null means empty text or a failed SDL
// call. Both fonts give ARGB8888 pixels.
SDL_Surface* ReadoutFont::render(std::string_view utf8, Rgb ink) const {
  if (utf8.empty()) return nullptr;
#ifdef BOOMERANG_HAVE_TTF
  if (font_ != nullptr) {
    const std::string text(utf8);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font_->font, text.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255});
    if (drawn == nullptr || drawn->format->format == SDL_PIXELFORMAT_ARGB8888) return drawn;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    return converted;
  }
#endif
  const std::string text = cp437Text(utf8);
  const int w = static_cast<int>(text.size()) * kCell * scale_;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, rowHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  // Clears to transparent, so that only the lit pixels, which get full alpha, cover what lies
  // beneath.
  SDL_FillRect(surface, nullptr, 0);
  const Uint32 lit = 0xFF000000u | (Uint32{ink.r} << 16) | (Uint32{ink.g} << 8) | Uint32{ink.b};
  SDL_LockSurface(surface);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& shape = glyph(static_cast<std::uint8_t>(text[i]));
    for (int y = 0; y < kCell * scale_; ++y) {
      // Pitch counts bytes, hence the byte pointer. Adding scale_ leaves the blank line on top: at
      // scale 2 the glyph fills rows 2 to 17 of 20.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y + scale_) * surface->pitch);
      const auto bits = shape[static_cast<std::size_t>(y / scale_)];
      for (int x = 0; x < kCell * scale_; ++x) {
        // The top bit is the leftmost pixel; at scale 2, x = 5 tests 0x80 >> 2.
        if ((bits & (0x80 >> (x / scale_))) != 0) row[static_cast<int>(i) * kCell * scale_ + x] = lit;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return surface;
}

}  // namespace boomerang
