// The window front-end: the program in a desktop window of its own (SDL2).
//
// What it does:
//  - the 80-column text screen (640 x 200) and the 40-column and graphics
//    screens (320 x 200) in one 4:3 picture that fills the window, sharply
//    scaled (a whole pre-scale, then a smooth one: every screen pixel the
//    same size to within one blended edge), black bars on the other axis,
//    PC colours; --scale integer: whole pixel blocks only, with bars;
//  - a resizable, HiDPI-aware window, about three quarters of the desktop's
//    height; Alt+Enter toggles fullscreen (--fullscreen starts so), with or
//    without a window manager;
//  - the cursor mark and blinking characters blink about every 267 ms (the
//    cursor stands still while the window is in the background); a blink
//    repaints from a kept frame, so that number entry idles cheaply;
//  - the plot grows while the user watches: every drawing on the graphics
//    screen is its own frame at 60 frames a second (--speed instant: at once);
//  - the keyboard: characters from text input in code page 437, other keys as
//    PC scan codes, Ctrl with a letter, Ctrl-C and Ctrl-Break as code 3, a
//    15-key buffer; the process sleeps while the program waits for a key;
//  - the beep, 1000 Hz then 500 Hz, through the audio device (none: silent);
//  - Print Screen and Ctrl+F5 save a 1600 x 1200 PNG under the next free
//    name boomerang-NNN.png in the screenshot folder;
//  - closing the window ends the program cleanly; a fault report or "*Break*"
//    stays on the screen until a key, with a line and a title that say so,
//    and also goes to stderr;
//  - SIGINT, SIGTERM and SIGHUP close the window and end the process with
//    128 + the signal's number.
#pragma once

#include "host/HostOptions.h"

namespace boomerang {

// Runs the program in a window and returns the process's exit status, or
// kFrontEndUnavailable, after one message on stderr, when no window can be
// opened (no display, SDL's video cannot start).
int runWindowFrontEnd(const HostOptions& options);

}  // namespace boomerang
