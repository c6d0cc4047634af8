// The boomerang executable's command line: options into HostOptions.
#pragma once

#include <string>
#include <vector>

#include "host/HostOptions.h"

namespace boomerang {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  HostOptions options;
  std::string error;  // for Action::Error: what was wrong, without the usage
};

// Reads the options; --keys-file is read here, so that the options carry the
// script itself. --keys, --keys-file, --dump and --png choose the headless
// front-end when none is named.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace boomerang
