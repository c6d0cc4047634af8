// The boomerang executable's command line: options into HostOptions.
#pragma once

#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace boomerang {

struct CommandLine {
  enum class Action { Run, Help, Version, ListOptions, Error };
  Action action = Action::Run;
  HostOptions options;
  // For Action::Error: one line saying what was wrong, with control
  // characters from the arguments escaped; without the program's name.
  std::string error;
};

// Reads the options and checks them before anything runs: a value that is
// not accepted, an option given twice, options that exclude each other, an
// output file (--dump, --png, --report, --gif, --view3d) or folder (--screenshot-dir)
// that cannot be written, two outputs into one file however they are
// spelled (or both to standard output, "-"), and a key script file that
// cannot be read are all errors. The key script file is read here (a
// regular file of at most 16 MiB, or "-" for standard input), so that the
// options carry the script itself. --keys, --keys-file, --dump, --png,
// --report, --gif and --view3d choose the headless front-end when none is
// named.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();

// Every option, as --list-options prints it (optionList, OptionReader.h).
std::string optionListText();

}  // namespace boomerang
