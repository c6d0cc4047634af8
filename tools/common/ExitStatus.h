// How a run of a tool ends, as the program's exit status: the same
// statuses for boomerang-trace and boomerang-explore.
#pragma once

namespace boomerang {

enum class ExitStatus : int {
  Done = 0,       // everything asked for was done
  Failed = 1,     // a write, a picture or memory failed on the way
  Refused = 2,    // options or rows refused, before anything was done with them
  Stopped = 128,  // plus the signal's number: stopped by Ctrl-C or another stop signal
};

inline ExitStatus stoppedBy(int signal) { return static_cast<ExitStatus>(static_cast<int>(ExitStatus::Stopped) + signal); }

inline int exitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace boomerang
