// Splitting "--name=value" and taking an option's value, one way for every tool.
#include "common/OptionArgument.h"

namespace boomerang {

OptionArgument splitOption(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == argument.npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

std::optional<std::string_view> takeOptionValue(const OptionArgument& option, int argc, char** argv, int& i) {
  if (option.inlineValue) return option.inlineValue;
  if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) return argv[++i];
  return std::nullopt;
}

}  // namespace boomerang
