// JSON strings as every JSON output writes them: the quotes, a backslash
// before a quote or a backslash, \u00XX for a control character, every other
// byte (UTF-8 included) as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boomerang {

// Appends `text` as a JSON string with its quotes.
void appendJsonString(std::string& out, std::string_view text);

// A JSON string with its quotes.
std::string jsonString(std::string_view text);
// An array of JSON strings; a JSON string, or null without one.
std::string jsonStrings(const std::vector<std::string>& texts);
std::string jsonStringOrNull(const std::optional<std::string>& text);

}  // namespace boomerang
