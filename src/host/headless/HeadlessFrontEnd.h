// The headless front-end: the program with no display and no terminal, for
// scripts and tests.
//
// What it does:
//  - keys from a key script (--keys, --keys-file; see KeyScript.h), refused
//    with its position and exit status 2 when it does not parse;
//  - at the end (the program's own, or the script used up while the program
//    waits for a key) a text dump of the display (--dump FILE) and a PNG of
//    what a screen would show (--png FILE);
//  - the readout of every finished flight as JSON lines (--report FILE, or
//    - for standard output);
//  - a fault report or "*Break*" repeated on stderr;
//  - an animated GIF of the session's screens (--gif FILE, or - for
//    standard output), streamed a frame at a time into a temporary file
//    that takes the path's place at the end;
//  - the program's exit status; 1 when a requested file cannot be written,
//    which leaves its path as it was (SafeFile.h), or when memory ran out
//    while the GIF was recorded: the other files are written all the same,
//    and stderr says what was lost.
#pragma once

#include "host/HostOptions.h"

namespace boomerang {

// What tests make happen that a run cannot be made to do at will.
struct HeadlessTestHooks {
  // Memory runs out when the GIF's frame after this many is written.
  int gifFramesBeforeOutOfMemory = -1;
};

int runHeadlessFrontEnd(const HostOptions& options, const HeadlessTestHooks& hooks = {});

}  // namespace boomerang
