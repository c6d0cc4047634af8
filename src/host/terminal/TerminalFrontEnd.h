// The terminal front-end, for remote shells and text consoles.
//
// Implemented:
//  - every screen on a terminal of 80 x 24 or more: the 80 x 25 and 40 x 25
//    text screens centred, on 24 rows without their last row unless it holds
//    something; code page 437 shown in Unicode (box drawing, accents, the
//    glyphs of codes 1-31), blinking where the attribute asks for it;
//  - the PC colours in 24-bit colour where the terminal has it, else the 16
//    ANSI colours (--colour auto, truecolor or 16);
//  - the graphics screen at 4:3 with several pixels a cell (--pixels: half
//    blocks, quadrants, sextants or braille; braille by default in a UTF-8
//    locale), thin lines kept when scaled down, one dot a pixel where the
//    terminal is large enough; the text written on it shown as characters;
//    redrawn when the terminal is resized;
//  - a plot that grows at 60 drawings a second, or at once with --speed instant;
//  - the cursor mark during number entry, underline or block for the mode;
//  - on a terminal too small, a notice of the size needed: no key reaches the
//    program then, and Ctrl-C quits (status 130);
//  - keys through terminfo: cursor and function keys, Ctrl-arrows, Esc,
//    UTF-8 characters in code page 437, into a keyboard buffer; Ctrl-C is
//    the program's break key, Ctrl-Z suspends, Ctrl-\ quits (status 131);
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
