// The instruction pages. An empty string is an empty line.
//
// These texts, like the menu's title "BOOMERANG FLIGHT PERAMETERS"
// (MainMenu.cpp), are the program's own words and stay exactly as they are,
// misspellings included ("prematurley", "ot", "PERAMETERS"), and so does page
// 2's lay-down range of 1 to 50 beside the menu's 0 to 50: the screens are
// part of what the program is, and the golden screens hold them.
#include "app/InstructionPages.h"

#include <array>

namespace boomerang {

namespace {

constexpr std::array<std::string_view, 22> kPage1 = {
    "     The flight path is worked out by an algorithm that follows the",
    "     spin, the lay-down and the fall of the boomerang step by step.",
    "",
    "     The user-friendly ideas: one key for every choice on the MENU,",
    "     and any key to leave a plot and come back to the MENU.",
    "",
    "     The rest of the program draws the views, shows the MENU and",
    "     reads the numbers that you type in.",
    "",
    "     With the MENU you can change the five parameters that",
    "     control the flight path of the boomerang, and the view",
    "     angle of the 3D view.",
    "     Choice #6 from the MENU will plot a 3D view of the flight",
    "     path.  Choice #7 will plot 4 views on the screen.  A top view,",
    "     a front view, a side view, and a 3D view.  If you have a",
    "     graphics printer you can print the plot with Print Screen.",
    "     Pressing any other key will return you to the menu.",
    "",
    "",
    "",
    "",
    "                      (press any key to continue)",
};

constexpr std::array<std::string_view, 21> kPage2 = {
    "     The velocity is in meters per second.  The range for input",
    "     is between 0 and 50. Velocities of about 30 - 35 work best.",
    "",
    "     Aim is the angle in degrees above the horizon that the",
    "     boomerang is thrown.  The range is 0 - 45.  15 works good. ",
    "",
    "     Tilt is in degrees. This angle represents the tilt of the",
    "     boomerang from the thrower's head. Launching the 'rang",
    "     vertically would be 0 degrees.  The range is 0 - 45",
    "",
    "     The lay down value has something to do with the how quickly",
    "     the boomerang will laydown in flight.  A large value seems to",
    "     cause the 'rang to laydown prematurley.  The range is between",
    "     1 and 50.  Values of about 5 ot 10 work good.",
    "",
    "     The viewing angle is in degrees.  Thes is the angle you are",
    "     viewing the from in the 3D views.  0 degrees is viewing from",
    "     ground level and 90 degrees is fron straight overhead.  Values",
    "     from 5 to 30 seem to be best.  The range is 0 to 90.",
    "",
    "                     (press any key to continue)",
};

void printPage(TextScreen& text, std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) {
    text.printText(line);
    text.newLine();
  }
}

}  // namespace

std::span<const std::string_view> instructionPage1() { return kPage1; }
std::span<const std::string_view> instructionPage2() { return kPage2; }

void showInstructionPages(Console& console, ProgramObserver& observer) {
  observer.inputContext(InputContext::Page);
  console.text.moveCursor(2);
  printPage(console.text, kPage1);
  console.keyboard.waitKey();
  console.text.clearScreen();
  console.text.moveCursor(2, 1);
  printPage(console.text, kPage2);
  console.keyboard.waitKey();
}

}  // namespace boomerang
