// The main menu.
#include "app/MainMenu.h"

#include "app/FlightRun.h"
#include "console/NumberEntry.h"

namespace boomerang {

namespace {

struct ValueLine {
  std::string_view text;
  Single FlightParameters::*field;
};

constexpr std::string_view kTitle = "BOOMERANG FLIGHT PERAMETERS";
constexpr std::string_view kClearField = "                    ";

}  // namespace

void drawMenu(Console& console, const FlightParameters& parameters) {
  TextScreen& t = console.text;
  t.selectTextScreen();
  t.setWidth(80);
  t.setColours(7, 1);
  t.clearScreen();
  t.moveCursor(6, 25);
  t.printText(kTitle);
  t.newLine();
  t.newLine();
  t.newLine();
  const ValueLine values[] = {
      {"              1.  VELOCITY       (", &FlightParameters::velocity},
      {"              2.  AIM            (", &FlightParameters::aim},
      {"              3.  TILT           (", &FlightParameters::tilt},
      {"              4.  LAY DOWN       (", &FlightParameters::layDown},
      {"              5.  VIEW ANGLE     (", &FlightParameters::viewAngle},
  };
  for (const ValueLine& line : values) {
    t.printText(line.text);
    t.printNumber(parameters.*line.field);
    t.printText(")");
    t.newLine();
    t.newLine();
  }
  t.printText("              6.  PLOT 3D FLIGHT PATH");
  t.newLine();
  t.newLine();
  t.printText("              7.  PLOT 4 VIEW FLIGHT PATH");
  t.newLine();
  t.newLine();
  t.printText("              9.  EXIT");
}

void editParameter(Console& console, FlightParameters& parameters, const ParameterEntry& entry) {
  for (;;) {
    console.text.moveCursor(entry.row, kEntryColumn);
    parameters.*entry.field = enterNumber(console, entry.prompt);
    console.text.moveCursor(entry.row, kEntryColumn);
    console.text.printText(kClearField);
    console.text.newLine();
    const Single value = parameters.*entry.field;
    if (value > entry.upperLimit) continue;
    if (value < Single(0)) continue;
    return;
  }
}

namespace {

// Acts on one menu key; false for a key that is no choice, which is dropped
// without a sign.
bool actOnKey(Console& console, FlightParameters& parameters, const KeyString& key) {
  for (const ParameterEntry& entry : kParameterEntries) {
    if (key == entry.menuKey) {
      editParameter(console, parameters, entry);
      return true;
    }
  }
  if (key == "6") {
    runFlight(console, parameters, PlotMode::Perspective);
    return true;
  }
  if (key == "7") {
    runFlight(console, parameters, PlotMode::FourView);
    return true;
  }
  if (key == "9") console.text.endProgram();
  return false;
}

}  // namespace

void runMenu(Console& console, FlightParameters& parameters) {
  for (;;) {
    drawMenu(console, parameters);
    console.host.inputContext(InputContext::Menu);
    const Single values[] = {parameters.velocity, parameters.aim, parameters.tilt, parameters.layDown,
                             parameters.viewAngle};
    console.host.menuValues(values);
    while (!actOnKey(console, parameters, console.keyboard.waitKey())) {
    }
  }
}

}  // namespace boomerang
