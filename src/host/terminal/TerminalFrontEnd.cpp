// The terminal front-end's entry point.
#include "host/terminal/TerminalFrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/Program.h"
#include "host/common/TextEscape.h"
#include "host/terminal/TerminalHost.h"

namespace boomerang {

// Checks that standard input and output are terminals, loads the terminal's capabilities and picks
// the colour and pixel modes, then runs the program with one TerminalHost as both of its first two
// arguments. Trouble before the host exists returns kFrontEndUnavailable, while an exception from
// start or the run returns 1. The host is stopped before anything more is printed, so messages
// land on the restored screen.
int runTerminalFrontEnd(const HostOptions& options) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "boomerang: the terminal front-end needs a terminal on standard input and output\n");
    return kFrontEndUnavailable;
  }
  std::string error;
  std::optional<TerminalCapabilities> caps = loadTerminalCapabilities(STDOUT_FILENO, error);
  if (!caps) {
    std::fprintf(stderr, "boomerang: cannot use this terminal: %s\n", escapeControls(error).c_str());
    return kFrontEndUnavailable;
  }
  const char* colorTerm = std::getenv("COLORTERM");
  const ColourMode mode = chooseColourMode(options.colour, colorTerm ? colorTerm : "", *caps);
  const PixelMode pixels = choosePixelMode(options.pixels, characterLocale(), caps->name).value_or(PixelMode::Blocks);

  TerminalHost host(std::move(*caps), mode, pixels, options.instant);
  ProgramOutcome outcome;
  try {
    host.start();
    outcome = runProgram(host, host, options.launch);
  } catch (const std::exception& e) {
    host.stop();
    std::fprintf(stderr, "boomerang: %s\n", e.what());
    return 1;
  }
  host.stop();
  // The report stays readable after the screen has gone back to the shell.
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  // A stop signal outranks the program's own status: SIGINT, signal 2, gives 128 + 2 = 130.
  if (host.stopSignal() != 0) return 128 + host.stopSignal();
  return outcome.exitStatus();
}

}  // namespace boomerang
