// What the program tells a front-end of itself, beside the machine's calls
// (console/Host.h): what it waits for, the menu's values and the flight as
// it is flown. A front-end that shows more than the emulated screen (on-screen
// keys, a readout, an address that carries the throw) implements it; one that
// does not hands the program the observer that hears nothing.
#pragma once

#include <span>

#include "console/Single.h"

namespace boomerang {

// A flight as it is flown: made by the program's run (app/Readout.h).
struct FlightReport;

// What the program waits for from here on: any key on an instruction page
// or a plot, a choice on the menu, or the keys of number entry.
enum class InputContext { Page, Menu, Entry, Plot };

class ProgramObserver {
 public:
  virtual ~ProgramObserver() = default;
  // The run reached a state, or its flight ended; told before the state is
  // drawn and presented, and once more when a key ends the run. A front-end
  // shows the report's texts outside the emulated screen, or nothing.
  virtual void flightReport(const FlightReport& /*report*/) {}
  // The program starts waiting in another context: a front-end with
  // on-screen keys shows the ones that it takes. Told before the wait.
  virtual void inputContext(InputContext /*context*/) {}
  // The menu is drawn with these launch values: velocity, aim, tilt, lay
  // down and view angle.
  virtual void menuValues(std::span<const Single, 5> /*values*/) {}

  // The observer that hears nothing.
  static ProgramObserver& none();
};

}  // namespace boomerang
