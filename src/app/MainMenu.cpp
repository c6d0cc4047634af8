// The main menu.
#include "app/MainMenu.h"

#include <array>
#include <string>

#include "app/FlightRun.h"
#include "console/NumberEntry.h"

namespace boomerang {

namespace {

constexpr std::string_view kTitle = "BOOMERANG FLIGHT PERAMETERS";
constexpr std::string_view kClearField = "                    ";
constexpr std::string_view kValueIndent = "              ";
constexpr std::size_t kLabelWidth = 15;  // the values' brackets line up after the longest label

}  // namespace

// Text mode, width and colours are set again on each call, since a plot leaves the graphics screen
// selected. The rows follow from the line feeds: the title is on row 6, the first value on 9, the
// fifth on 17 and choice 6 on 19. Each value's menuRow must agree with this, as editParameter
// places its cursor by it.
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
  for (const LaunchValue& value : kLaunchValues) {
    std::string line(kValueIndent);
    line.append(value.menuKey).append(".  ").append(value.menuLabel);
    // A label of 8 characters gets 7 blanks. None may be longer than kLabelWidth: the subtraction
    // is unsigned and would wrap to a huge count.
    line.append(kLabelWidth - value.menuLabel.size(), ' ').append("(");
    t.printText(line);
    t.printNumber(parameters.*value.member);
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

void editParameter(Console& console, FlightParameters& parameters, const LaunchValue& value,
                   ProgramObserver& observer) {
  for (;;) {
    console.text.moveCursor(value.menuRow, kEntryColumn);
    observer.inputContext(InputContext::Entry);
    // The entry is stored before it is tested, so a value out of range stands in the parameters
    // until the next entry replaces it; the loop ends only with one in range, both limits
    // included.
    parameters.*value.member = enterNumber(console, value.entryPrompt);
    console.text.moveCursor(value.menuRow, kEntryColumn);
    console.text.printText(kClearField);
    console.text.newLine();
    const Single entered = parameters.*value.member;
    if (entered > value.highest) continue;
    if (entered < value.lowest) continue;
    return;
  }
}

namespace {

// Acts on one menu key; false for a key that is no choice, which is dropped
// without a sign.
bool actOnKey(Console& console, FlightParameters& parameters, ProgramObserver& observer, const KeyString& key) {
  for (const LaunchValue& value : kLaunchValues) {
    if (key == value.menuKey) {
      editParameter(console, parameters, value, observer);
      return true;
    }
  }
  if (key == "6") {
    runFlight(console, parameters, PlotMode::Perspective, observer);
    return true;
  }
  if (key == "7") {
    runFlight(console, parameters, PlotMode::FourView, observer);
    return true;
  }
  if (key == "9") console.text.endProgram();
  return false;
}

}  // namespace

void runMenu(Console& console, FlightParameters& parameters, ProgramObserver& observer) {
  for (;;) {
    drawMenu(console, parameters);
    // Told on each pass, because an entry or a flight has changed the context since.
    observer.inputContext(InputContext::Menu);
    std::array<Single, kLaunchValues.size()> values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = parameters.*kLaunchValues[i].member;
    observer.menuValues(values);
    // A key that is no choice only waits again; a choice that was served leads back to a full
    // redraw.
    while (!actOnKey(console, parameters, observer, console.keyboard.waitKey())) {
    }
  }
}

}  // namespace boomerang
