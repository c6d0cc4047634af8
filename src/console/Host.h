// The one interface through which the console reaches the platform: the
// machine's keyboard, display and beep, and nothing of the program that runs
// on it. Each front-end implements it; the core never sees more of the platform than this.
#pragma once

#include <string>

#include "console/Display.h"
#include "console/FaultKind.h"

namespace boomerang {

// What one keyboard poll yields: empty, one character code, or the byte 0
// followed by the key's PC scan code.
using KeyString = std::string;

// How the program ended.
struct ProgramOutcome {
  enum class Kind { Normal, Fault, Break, HostStopped };
  Kind kind = Kind::Normal;
  FaultKind fault = FaultKind::IllegalFunctionCall;  // for Kind::Fault
  std::string report;  // the fault report or "*Break*", for the host to repeat elsewhere
  int exitStatus() const {
    switch (kind) {
      case Kind::Normal:
      case Kind::HostStopped: return 0;
      case Kind::Fault: return 1;
      case Kind::Break: return 130;
    }
    return 1;
  }
};

class Host {
 public:
  virtual ~Host() = default;
  // The next key string from the keyboard buffer, without waiting.
  virtual KeyString pollKey() = 0;
  // Sleeps until a key is there and returns it: what polling again and again
  // would return, without spinning. A host that must stop the program (its
  // window closed, its key script used up) throws ProgramEnd from here.
  virtual KeyString waitKey() = 0;
  // The display has changed since it was last shown.
  virtual void present(const Display& display) = 0;
  // The line editor's beep (console/Machine.h gives its tones).
  virtual void beep() = 0;
  // The program is over; the display shows what it left behind.
  virtual void programEnded(const Display& display, const ProgramOutcome& outcome) = 0;
};

// Unwinds the program to its entry point; thrown by endProgram, the fault
// report, the break of number entry and a host that must stop.
struct ProgramEnd {
  ProgramOutcome outcome;
};

}  // namespace boomerang
