// Turns terminal frames into the bytes that show them: only the cells that
// changed since the last frame, colours set only when they change, the whole
// frame in one buffer for one write.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/TerminalFrame.h"
#include "host/terminal/Terminfo.h"

namespace boomerang {

enum class ColourMode {
  TrueColour,  // 24-bit SGR colours: the exact PC shades
  Sixteen,     // the 16 ANSI colours
  Eight,       // 8 ANSI colours, bold for the bright foregrounds
  None,        // no colours: lit and dark as normal and reverse video, bold for bright ink
};

// The colour mode for the --colour choice ("auto", "truecolor", "16") on this
// terminal; `colorTerm` is $COLORTERM.
ColourMode chooseColourMode(const std::string& choice, const std::string& colorTerm,
                            const TerminalCapabilities& caps);

class FrameWriter {
 public:
  FrameWriter(const TerminalCapabilities& caps, ColourMode mode) : caps_(caps), mode_(mode) {}

  // The bytes that change the terminal from what it shows to `frame`.
  std::string render(const TerminalFrame& frame);
  ColourMode mode() const { return mode_; }
  // Forgets what the terminal shows: the next frame clears and paints it all.
  void invalidate() {
    shown_.reset();
    pen_.reset();
    attributesOn_ = {};
    cursorShown_.reset();
    cursorShape_.reset();
  }

 private:
  struct Pen {
    std::uint8_t foreground = 0, background = 0;
    bool blink = false, plain = true;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Attributes {
    bool bold = false, reverse = false, blink = false;
  };
  Attributes attributes(const Pen& pen) const;
  void setPen(std::string& out, const Pen& pen);
  void colour(std::string& out, int pc, bool background);

  const TerminalCapabilities& caps_;
  ColourMode mode_;
  std::optional<TerminalFrame> shown_;
  std::optional<Pen> pen_;
  Attributes attributesOn_;
  std::optional<bool> cursorShown_;
  std::optional<CursorShape> cursorShape_;
};

}  // namespace boomerang
