// The program's entry point: the start-up sequence, then the menu for good.
#include "app/Program.h"

#include "app/InstructionPages.h"
#include "app/MainMenu.h"
#include "console/Console.h"

namespace boomerang {

namespace {

[[noreturn]] void startUp(Console& console, ProgramObserver& observer, FlightParameters parameters) {
  TextScreen& t = console.text;
  t.clearScreen();
  t.hideKeyLegend();
  t.selectTextScreen();
  t.setWidth(80);
  t.setColours(7, 1);
  t.clearScreen();
  showInstructionPages(console, observer);
  runMenu(console, parameters, observer);
}

}  // namespace

ProgramOutcome runProgram(Host& host, ProgramObserver& observer, const FlightParameters& start) {
  Console console(host);
  ProgramOutcome outcome;
  try {
    try {
      startUp(console, observer, start);
    } catch (const Fault& fault) {
      console.text.raiseFault(fault);
    }
  } catch (const ProgramEnd& end) {
    outcome = end.outcome;
  } catch (const Fault& fault) {
    // A fault while the report itself was written: end with the fault all the same.
    outcome.kind = ProgramOutcome::Kind::Fault;
    outcome.fault = fault.kind;
    outcome.report = std::string(faultMessage(fault.kind));
  }
  console.keyboard.present();
  host.programEnded(console.display, outcome);
  return outcome;
}

ProgramOutcome runProgram(Host& host, const FlightParameters& start) {
  return runProgram(host, ProgramObserver::none(), start);
}

}  // namespace boomerang
