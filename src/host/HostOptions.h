// The boomerang executable's options. Apart from the launch values the menu
// starts with, none of them changes what the program computes: they choose
// and tune the front-end that shows it.
#pragma once

#include <optional>
#include <string>

#include "flight/FlightParameters.h"
#include "study/StudyRequest.h"

namespace boomerang {

// What a front-end's entry point returns when it cannot run here (no display,
// no terminal), after saying why; the executable then tries another.
inline constexpr int kFrontEndUnavailable = -1;

struct HostOptions {
  std::string frontend;            // "headless", "terminal", "window"; empty: the best available
  std::string keys;                // headless key script (--keys, or the contents of --keys-file)
  std::string keysFile;            // the --keys-file the script came from, for messages; empty for --keys
  std::string dumpPath;            // headless --dump FILE
  std::string pngPath;             // headless --png FILE
  std::string reportPath;          // headless --report FILE, "-" for standard output
  bool pngDisplaySize = false;     // --png-size display: the 4:3 saved picture, not the screen's own pixels
  std::string gifPath;             // headless --gif FILE: the session's screens as an animated GIF
  int gifScale = 1;                // --gif-scale N: the GIF's pixels N times the screen's
  bool gifDisplaySize = true;      // --gif-size display: the 4:3 picture of 640 x 480, not 640 x 200
  // headless --view3d FILE: the study view of the session's throws after the
  // last key, PNG or SVG by the file's extension
  std::string view3dPath;
  bool view3dSvg = false;               // its format, read from its name: SVG, else PNG
  std::optional<GivenCamera> view3dCamera;  // --view3d-camera AZIMUTH,ELEVATION[,DISTANCE]; none: the opening view
  std::optional<double> view3dTime;     // --view3d-time T: the replay's moment, seconds
  int view3dWidth = 1600;               // --view3d-size WxH
  int view3dHeight = 1200;
  bool instant = false;            // --speed instant: each plot at once instead of at 60 frames a second
  std::string screenshotDir = "."; // window: where Print Screen and Ctrl+F5 save PNG files
  bool fullscreen = false;         // window: start in fullscreen
  bool integerScaling = false;     // window: --scale integer instead of sharp
  std::string colour = "auto";     // terminal: "auto", "truecolor" or "16"
  std::string pixels = "auto";     // terminal: plot cells, "auto", "blocks", "quadrants", "sextants" or "braille"
  FlightParameters launch;         // the values on the menu at the start (--velocity ... --view-angle)
};

}  // namespace boomerang
