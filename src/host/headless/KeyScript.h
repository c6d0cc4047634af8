// Key scripts: the keys of a headless run written as text. A character stands
// for its own key; named keys go in angle brackets ("<Enter>", "<F1>",
// "<code 200>", "<lt>" for a "<"); "<poll N>" before a key makes it arrive
// in the keyboard buffer after N polls that found nothing. Line ends are
// ignored, so a script may be written over several lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Host.h"
#include "console/ScriptedHost.h"

namespace boomerang {

// A key of the script as the scripted host takes it.
using ScriptKey = ScriptedKey;

struct KeyScriptError {
  std::size_t offset = 0;  // of the offending character, from 0
  int line = 1;            // from 1
  int column = 1;          // from 1
  std::string message;

  // "character 6: unknown key name <Entr>", with the line and column first
  // when the script came from a file: "keys.txt:2:3 (character 17): ...".
  std::string describe(const std::string& fileName = {}) const;
};

struct ParsedKeyScript {
  ScriptKeys keys;
  std::optional<KeyScriptError> error;
  bool ok() const { return !error.has_value(); }
};

ParsedKeyScript parseKeyScript(std::string_view text);

}  // namespace boomerang
