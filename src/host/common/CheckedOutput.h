// Standard output and standard error that never fail in silence: a full disk
// or a closed pipe ends the program with a message and a failure status
// instead of a cut-off output and status 0.
#pragma once

#include <string_view>

namespace boomerang {

// A write to a closed pipe then fails with EPIPE, and one past the file size
// limit (ulimit -f) with EFBIG, which finishOutput and the file writers
// report, instead of the signal killing the process without a word and
// leaving a half-written temporary file behind.
void ignoreWriteSignals();

// Flushes standard output and checks both streams. When a write failed, says
// so in one line on standard error (when that still works) and returns 1 in
// place of a `status` of 0; otherwise returns `status`. `onFailure`, when
// given, first hears the reason (an errno, 0 when unknown) of a failed write
// to standard output, and may end the program there.
int finishOutput(std::string_view program, int status, void (*onFailure)(int reason) = nullptr);

}  // namespace boomerang
