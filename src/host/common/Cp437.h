// Code page 437 in Unicode: every one of the 256 codes has a visible glyph
// (the control codes 1-31 and 127 show their PC glyphs, 0 a blank), and the
// way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace boomerang {

// The Unicode code point that shows the code-page-437 character.
char32_t cp437ToUnicode(std::uint8_t character);

// The code-page-437 character of a typed code point, if it has one. Codes
// below 128 are ASCII and map to themselves.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// Appends the UTF-8 encoding of the code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace boomerang
