// The one interface through which the console reaches the platform. Each
// front-end implements it; the core never sees more of the platform than this.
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

// A flight as it is flown: made by the program's run (app/Readout.h).
struct FlightReport;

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
  // The run reached a state, or its flight ended; called before the state is
  // drawn and presented, and once more when a key ends the run. A front-end
  // shows the report's texts outside the emulated screen, or nothing.
  virtual void flightReport(const FlightReport& /*report*/) {}
  // The line editor's beep: 1000 Hz for one clock tick, then 500 Hz for one.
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
