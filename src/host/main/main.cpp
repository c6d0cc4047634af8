// The boomerang executable: reads the options and runs the program on the
// front-end asked for, or on the best one this machine offers.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/common/CheckedOutput.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/main/CommandLine.h"
#ifdef BOOMERANG_HAVE_WINDOW
#include "host/window/WindowFrontEnd.h"
#endif
#ifdef BOOMERANG_HAVE_TERMINAL
#include "host/terminal/TerminalFrontEnd.h"
#endif

namespace boomerang {

namespace {

// Also the exit status when no front-end can run, as the usage text says.
constexpr int kUsageError = 2;

#ifdef BOOMERANG_HAVE_WINDOW
// As constants instead of further #ifdefs, these let run() and runBestFrontEnd() test for a
// front-end in ordinary conditions that compile in every build.
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif
#ifdef BOOMERANG_HAVE_TERMINAL
constexpr bool kTerminalBuilt = true;
#else
constexpr bool kTerminalBuilt = false;
#endif

// Exists in every build, so callers need no #ifdef. Without the window it gives the same status as
// a front-end that cannot start, and `options` is then unused.
int runWindow([[maybe_unused]] const HostOptions& options) {
#ifdef BOOMERANG_HAVE_WINDOW
  return runWindowFrontEnd(options);
#else
  return kFrontEndUnavailable;
#endif
}

int runTerminal([[maybe_unused]] const HostOptions& options) {
#ifdef BOOMERANG_HAVE_TERMINAL
  return runTerminalFrontEnd(options);
#else
  return kFrontEndUnavailable;
#endif
}

// A variable that is set but empty counts as not set.
bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Returns the exit status along with printing the message, so that run() can return the call
// directly.
int notBuilt(const char* frontend, const char* library) {
  std::fprintf(stderr,
               "boomerang: the %s front-end is not part of this build (%s was not found when it was built);"
               " try --frontend=headless\n",
               frontend, library);
  return kUsageError;
}

// An explicitly chosen front-end that cannot start has already said why.
int explicitRun(int status) { return status == kFrontEndUnavailable ? kUsageError : status; }

// Shows only that a display is named, not that a window can be opened on it, so runBestFrontEnd
// still has to be ready for a refusal.
bool displayAvailable() { return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"); }

// Tries the window, then the terminal. Only kFrontEndUnavailable moves on to the next; any other
// status, a failure included, is the result of a run that took place and is returned.
int runBestFrontEnd(const HostOptions& options) {
  if (kWindowBuilt && displayAvailable()) {
    const int status = runWindow(options);
    if (status != kFrontEndUnavailable) return status;
  }
  // Both ends have to be a terminal: with the output piped into another program, this front-end is
  // passed over.
  if (kTerminalBuilt && isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    const int status = runTerminal(options);
    if (status != kFrontEndUnavailable) return status;
  }
  std::fprintf(stderr,
               "boomerang: no display and no terminal to run on; for a scripted run use"
               " --frontend=headless --keys SCRIPT (see --help)\n");
  return kUsageError;
}

int run(const std::vector<std::string>& arguments) {
  const CommandLine line = parseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::Help: {
      // The help is longer than the stream's buffer, so a failed write is
      // said here, while errno still holds its reason.
      const std::string text = usageText();
      // Cleared first, so that a failure that sets no errno is reported as "write error" and not
      // with a stale reason.
      errno = 0;
      if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
      std::fprintf(stderr, "boomerang: cannot write to standard output: %s\n",
                   errno != 0 ? std::strerror(errno) : "write error");
      // The error has been reported, so its mark is taken off the stream before main calls
      // finishOutput.
      std::clearerr(stdout);
      return 1;
    }
    case CommandLine::Action::ListOptions:
      std::fputs(optionListText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("boomerang %s\n", BOOMERANG_VERSION);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "boomerang: %s; try 'boomerang --help'\n", line.error.c_str());
      return kUsageError;
    case CommandLine::Action::Run: break;
  }
  const HostOptions& options = line.options;
  if (options.frontend == "headless") return runHeadlessFrontEnd(options);
  if (options.frontend == "window") return kWindowBuilt ? explicitRun(runWindow(options)) : notBuilt("window", "SDL2");
  if (options.frontend == "terminal") {
    return kTerminalBuilt ? explicitRun(runTerminal(options)) : notBuilt("terminal", "ncurses");
  }
  // Only an empty name gets here, since the parser accepts no front-end but the three above.
  return runBestFrontEnd(options);
}

}  // namespace

}  // namespace boomerang

int main(int argc, char** argv) {
  boomerang::ignoreWriteSignals();
  // An exception leaves this value in place, so the program then ends with a failure.
  int status = EXIT_FAILURE;
  try {
    status = boomerang::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "boomerang: %s\n", error.what());
  }
  // Reached after an exception too, and its result, not `status` itself, is the exit status.
  return boomerang::finishOutput("boomerang", status);
}
