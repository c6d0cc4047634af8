// An option on a tool's command line, given as "--name=value" or as "--name"
// followed by its value.
#pragma once

#include <optional>
#include <string_view>

namespace boomerang {

struct OptionArgument {
  std::string_view name;                        // "--aim" of "--aim=30"
  std::optional<std::string_view> inlineValue;  // "30" of "--aim=30"
};

OptionArgument splitOption(std::string_view argument);

// The value given inline, or else the next argument unless that is another
// option (then `i` moves on to it); none when it is missing.
std::optional<std::string_view> takeOptionValue(const OptionArgument& option, int argc, char** argv, int& i);

}  // namespace boomerang
