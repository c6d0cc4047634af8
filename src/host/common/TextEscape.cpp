// Escaping control characters in echoed text.
#include "host/common/TextEscape.h"

#include <cstddef>

namespace boomerang {

namespace {

// Turns text into a form fit for a message in two stages. The escaper walks the bytes once:
// printable ASCII is copied, a byte of 0x80 or more is tried as the start of a UTF-8 sequence, and
// whatever fails becomes a four-character escape. The message helpers cut the raw text first and
// escape afterwards, so the limit counts input bytes and the result can be longer than it.
void appendEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the well-formed UTF-8 sequence at `at` that encodes a
// character from U+00A0 on, or 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is not read past it.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // A character spelt with more bytes than it needs is refused: E0 80 AF decodes to 0x2F, below
  // 0x800.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF || code < 0xA0) return 0;
  return length;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t length = c >= 0x80 ? printableSequence(text, i) : 0; length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // Only one byte is consumed, so C2 9B comes out as \xc2\x9b, its second byte failing on its
      // own in the next round.
      appendEscape(out, c);
      ++i;
    }
  }
  return out;
}

std::string shownText(std::string_view text, std::size_t most) {
  // Cut before escaping, on a character boundary, so that neither an escape
  // nor a UTF-8 sequence is split.
  if (text.size() <= most) return escapeControls(text);
  // The byte at the cut is the first one dropped; if it continues a character, that character goes
  // entirely. With a limit of 64 and a two-byte letter at 63 and 64, the cut moves to 63.
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return escapeControls(text.substr(0, cut)) + "...";
}

std::string quotedText(std::string_view text, std::size_t most) {
  std::string quoted(1, '"');
  quoted.append(shownText(text, most)).push_back('"');
  return quoted;
}

}  // namespace boomerang
