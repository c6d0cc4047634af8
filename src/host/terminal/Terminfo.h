// The terminal's capabilities as terminfo describes them: the strings that
// move the cursor, set colours and switch modes, and the key sequences. The
// strings without parameters are kept as they are sent, their padding dealt
// with; those with parameters are sent through formatCapability.
#pragma once

#include <optional>
#include <string>

#include "host/terminal/KeyDecoder.h"

namespace boomerang {

struct TerminalCapabilities {
  std::string name;                 // $TERM
  std::string cursorAddress;        // cup, with row and column from 0
  std::string clearScreen;          // clear
  std::string resetAttributes;      // sgr0
  std::string setForeground;        // setaf, an ANSI colour number
  std::string setBackground;        // setab
  std::string blinkOn;              // blink
  std::string boldOn;               // bold
  std::string reverseOn;            // rev
  std::string hideCursor;           // civis
  std::string showCursor;           // cnorm
  std::string cursorStyle;          // Ss (DECSCUSR), a style number
  std::string resetCursorStyle;     // Se
  std::string enterAlternateScreen; // smcup
  std::string leaveAlternateScreen; // rmcup
  std::string keypadOn;             // smkx: keys send what terminfo says
  std::string keypadOff;            // rmkx
  std::string bell;                 // bel
  int colours = 0;                  // colors
  bool directColour = false;        // the RGB or Tc flag
  int columns = 80;                 // cols and lines, for a terminal that cannot tell its size
  int lines = 24;
  KeySequences keys;                // terminfo's key sequences, then the standard ones
};

// Reads the terminfo entry of $TERM for the terminal on `fd`; on failure says
// why in `error`.
std::optional<TerminalCapabilities> loadTerminalCapabilities(int fd, std::string& error);

// A parameterised capability with its parameters filled in and its padding
// dealt with, ready to send.
std::string formatCapability(const std::string& capability, int first, int second = 0);

}  // namespace boomerang
