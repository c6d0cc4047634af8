/*
 * Builds JSON text by appending to a string: appendJsonString escapes byte by byte, and the other
 * functions wrap it for one string, an array or an optional.
 */
#include "formats/Json.h"

namespace boomerang {

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and pass for control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 0xF]};
      out.append(escape, sizeof escape);
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string jsonString(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

std::string jsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, texts[i]);
  }
  return out + ']';
}

std::string jsonStringOrNull(const std::optional<std::string>& text) { return text ? jsonString(*text) : "null"; }

}  // namespace boomerang
