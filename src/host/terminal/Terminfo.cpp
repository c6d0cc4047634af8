// Reading the terminfo entry. The ncurses headers define many short macros,
// so this file keeps to the few terminfo calls.
#include "host/terminal/Terminfo.h"

#include <algorithm>
#include <cstdlib>

#include <curses.h>
#include <term.h>

// Capability macros of term.h that share names with our fields.
#undef columns
#undef lines
#undef bell

namespace boomerang {

namespace {

// tigetstr answers null for a capability the entry lacks and the pointer value -1 for a name that
// is not a string capability. Both become an empty string, so callers need to test only for empty.
std::string stringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// tigetflag gives 0 for an absent flag and -1 for a name that is no flag, so both count as unset.
bool flagCapability(const char* name) { return tigetflag(name) > 0; }

// tputs hands its bytes to a callback without a context: they go to the
// string of the call in progress.
thread_local std::string* tOutput = nullptr;
int appendByte(int byte) {
  tOutput->push_back(static_cast<char>(byte));
  return byte;
}

// A capability as the terminal takes it: the padding ("$<5>") acted on by
// tputs, which on a terminal with flow control or at today's speeds means
// left out, never sent as text.
std::string padded(const char* capability) {
  std::string out;
  if (capability == nullptr || *capability == '\0') return out;
  std::string* const outer = tOutput;
  tOutput = &out;
  tputs(capability, 1, appendByte);
  tOutput = outer;
  return out;
}

// A capability without parameters, ready to send.
std::string outputCapability(const char* name) { return padded(stringCapability(name).c_str()); }

}  // namespace

std::optional<TerminalCapabilities> loadTerminalCapabilities(int fd, std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set";
    return std::nullopt;
  }
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    error = std::string("no terminfo entry for the terminal '") + term + "'";
    return std::nullopt;
  }
  TerminalCapabilities caps;
  caps.name = term;
  caps.cursorAddress = stringCapability("cup");
  if (caps.cursorAddress.empty()) {
    error = std::string("the terminal '") + term + "' cannot place the cursor";
    return std::nullopt;
  }
  caps.clearScreen = outputCapability("clear");
  caps.resetAttributes = outputCapability("sgr0");
  caps.setForeground = stringCapability("setaf");
  caps.setBackground = stringCapability("setab");
  caps.blinkOn = outputCapability("blink");
  caps.boldOn = outputCapability("bold");
  caps.reverseOn = outputCapability("rev");
  caps.hideCursor = outputCapability("civis");
  caps.showCursor = outputCapability("cnorm");
  caps.cursorStyle = stringCapability("Ss");
  caps.resetCursorStyle = outputCapability("Se");
  caps.enterAlternateScreen = outputCapability("smcup");
  caps.leaveAlternateScreen = outputCapability("rmcup");
  caps.keypadOn = outputCapability("smkx");
  caps.keypadOff = outputCapability("rmkx");
  caps.bell = outputCapability("bel");
  caps.colours = std::max(tigetnum("colors"), 0);
  caps.directColour = flagCapability("RGB") || flagCapability("Tc");
  if (const int n = tigetnum("cols"); n > 0) caps.columns = n;
  if (const int n = tigetnum("lines"); n > 0) caps.lines = n;

  KeySequences own;
  for (const KeyCapability& key : keyCapabilities()) {
    const std::string bytes = stringCapability(key.name);
    // Only escape sequences: single control bytes are decoded as characters.
    if (bytes.size() >= 2 && bytes[0] == '\x1B') own.push_back({bytes, key.key});
  }
  caps.keys = mergeKeySequences(std::move(own), standardKeySequences());
  return caps;
}

std::string formatCapability(const std::string& capability, int first, int second) {
  return padded(tiparm(capability.c_str(), first, second));
}

}  // namespace boomerang
