// The five launch values in one table: what each is called on the menu, in
// the four-view labels and on the command lines, where the menu shows it, the
// range it accepts, its unit and its default. The menu, the plots, the
// program's options and both tools read it from here.
#pragma once

#include <array>
#include <string_view>

#include "console/Single.h"
#include "flight/FlightParameters.h"

namespace boomerang {

struct LaunchValue {
  std::string_view field;          // "layDown": the field, and a column of the tools' tables
  std::string_view option;         // "--lay-down"
  std::string_view menuKey;        // "4"
  int menuRow;                     // the text row of its menu line and of its entry
  std::string_view menuLabel;      // "LAY DOWN", between the key and the value on the menu line
  std::string_view entryPrompt;    // "NEW LAY DOWN", the number entry's prompt, blanks included
  std::string_view fourViewLabel;  // "L=", before the value in the four-view plot
  Single lowest, highest;          // the range, both ends accepted
  std::string_view unit;           // "degrees"
  // What the value does, for help texts: wrapped to be indented by 6.
  std::string_view meaning;
  Single FlightParameters::*member;

  // The value at start-up: the one a fresh FlightParameters holds.
  Single defaultValue() const { return FlightParameters{}.*member; }
};

inline constexpr std::array<LaunchValue, 5> kLaunchValues = {{
    {"velocity", "--velocity", "1", 9, "VELOCITY", "NEW VELOCITY", "V=", 0, 50, "m/s",
     "speed at launch, in metres per second", &FlightParameters::velocity},
    {"aim", "--aim", "2", 11, "AIM", "NEW AIM     ", "A=", 0, 45, "degrees",
     "elevation of the throw above the horizon, in degrees", &FlightParameters::aim},
    {"tilt", "--tilt", "3", 13, "TILT", "NEW TILT    ", "T=", 0, 45, "degrees",
     "elevation at launch of the sideways axis of the plane of travel, in\n"
     "      degrees; 0 keeps it level (the boomerang is launched vertically)",
     &FlightParameters::tilt},
    {"layDown", "--lay-down", "4", 15, "LAY DOWN", "NEW LAY DOWN", "L=", 0, 50, "degrees",
     "the angle, in degrees, that splits the turn between turning the direction\n"
     "      of travel and laying the boomerang over; the larger, the faster it lies\n"
     "      over",
     &FlightParameters::layDown},
    {"viewAngle", "--view-angle", "5", 17, "VIEW ANGLE", "NEW VIEW ANGLE", "E=", 0, 90, "degrees",
     "elevation of the viewpoint of the 3D views, in degrees; it does not change\n"
     "      the flight",
     &FlightParameters::viewAngle},
}};

// The four values that shape the flight, in the menu's order; the view angle
// only moves the viewpoint.
inline constexpr std::array<LaunchValue, 4> kThrowValues = {kLaunchValues[0], kLaunchValues[1], kLaunchValues[2],
                                                            kLaunchValues[3]};

}  // namespace boomerang
