/*
 * Builds a page address whose fragment carries a throw's launch values, and separately tells why a
 * base cannot take such a fragment. throwLink does not run that check itself, so a caller with an
 * unchecked base asks linkBaseProblem first.
 */
#include "tools/explore/ThrowLink.h"

#include "flight/LaunchValues.h"
#include "host/common/LaunchValue.h"
#include "host/common/ShortestDecimal.h"

namespace boomerang {

std::string throwLink(std::string_view base, const FlightParameters& parameters) {
  std::string link(base);
  char separator = '#';
  for (const LaunchValue& value : kThrowValues) {
    const Single number = parameters.*value.member;
    const std::string text = shortestMenuDecimal(number);
    link += separator;
    link += std::string_view(value.option).substr(2);  // without the "--"
    link += '=';
    link += text;
    separator = '&';
  }
  return link;
}

std::string linkBaseProblem(std::string_view base) {
  if (base.empty()) return "is empty";
  if (base.find('#') != std::string_view::npos) return "already has a # part, which the link's values take";
  for (const char c : base) {
    // Compared as unsigned, because where char is signed the bytes from 0x80 up, as in UTF-8 text,
    // would be negative and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7f) return "holds a space or a control character, which an address cannot";
  }
  return {};
}

}  // namespace boomerang
