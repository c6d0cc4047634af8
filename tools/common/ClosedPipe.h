// A reader that goes away, as `head -1` does once it has its line, ends a
// tool as it ends cat: without a word, by SIGPIPE. The tools ignore SIGPIPE
// while they run, so that every write is checked and a stop leaves no
// temporary file behind; this puts the signal back at the end. Where SIGPIPE
// was already ignored when the tool started (`trap '' PIPE`), the caller
// asked to hear of it, and the closed pipe is a failed write like any other.
#pragma once

namespace boomerang {

// Notes how SIGPIPE was set when the program started; call it before the
// program ignores the signal.
void noteStartingPipeAction();

// Whether `error`, the errno of a failed write to standard output, is a
// reader gone away that ends the tool quietly.
bool readerGone(int error);

// Ends the program by SIGPIPE, as the default action of the signal would
// have; call it when readerGone said so, once everything is cleaned up.
[[noreturn]] void endByClosedPipe();

}  // namespace boomerang
