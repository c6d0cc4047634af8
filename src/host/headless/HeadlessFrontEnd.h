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
//  - the program's exit status; 1 when a requested file cannot be written,
//    which leaves its path as it was (SafeFile.h).
#pragma once

#include "host/HostOptions.h"

namespace boomerang {

int runHeadlessFrontEnd(const HostOptions& options);

}  // namespace boomerang
