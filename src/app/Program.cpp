// The program's entry point.
#include "app/Program.h"

#include "console/Console.h"

namespace boomerang {

ProgramOutcome runProgram(Host& host) {
  Console console(host);
  ProgramOutcome outcome;
  try {
    console.text.printText("boomerang");
    console.keyboard.waitKey();
    console.text.endProgram();
  } catch (const ProgramEnd& end) {
    outcome = end.outcome;
  }
  host.programEnded(console.display, outcome);
  return outcome;
}

}  // namespace boomerang
