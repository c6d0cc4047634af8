// The terminal front-end, for remote shells and text consoles.
//
// Implemented:
//  - the 80 x 25 and 40 x 25 text screens centred in the terminal, code page
//    437 shown in Unicode (box drawing, accents, the glyphs of codes 1-31),
//    blinking where the attribute asks for it;
//  - the PC colours in 24-bit colour where the terminal has it, else the 16
//    ANSI colours (--colour auto, truecolor or 16);
//  - the graphics screen in half blocks, exact, on a terminal of 320 x 100
//    cells or more, else scaled to fit in quadrant blocks at 4:3, thin lines
//    kept; redrawn when the terminal is resized;
//  - a plot that grows at 60 drawings a second, or at once with --speed instant;
//  - the cursor mark during number entry, underline or block for the mode;
//  - a clear message on a terminal too small for the screen;
//  - keys through terminfo: cursor and function keys, Ctrl-arrows, Esc,
//    UTF-8 characters in code page 437, into a keyboard buffer;
//  - the beep as the terminal bell;
//  - the terminal restored at every end, on SIGINT, SIGTERM and SIGHUP
//    (exit status 128 + signal), across SIGTSTP and SIGCONT, and on a crash.
#pragma once

#include "host/HostOptions.h"

namespace boomerang {

// Runs the program on the terminal of stdin and stdout; returns the process
// exit status, or kFrontEndUnavailable, after a message, when there is no
// terminal that can show it.
int runTerminalFrontEnd(const HostOptions& options);

}  // namespace boomerang
