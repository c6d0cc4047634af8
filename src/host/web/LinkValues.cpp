// Launch values in the page's address.
#include "host/web/LinkValues.h"

#include "host/common/LaunchValue.h"
#include "host/common/ShortestDecimal.h"
#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

// A long bad value is cut in the notice, which stays one line.
constexpr std::size_t kNoticeLength = 40;

// Dropping the first two characters of the option, its dashes, leaves the link's name, so "--aim"
// is found by "aim". The match is exact and case-sensitive; an unknown or empty name gives null.
const LaunchValue* byLinkName(std::string_view name) {
  for (const LaunchValue& value : kLaunchValues) {
    if (value.option.substr(2) == name) return &value;
  }
  return nullptr;
}

}  // namespace

std::optional<FlightParameters> valuesFromLink(std::string_view link, const FlightParameters& defaults,
                                               std::string& error) {
  FlightParameters values = defaults;
  while (!link.empty()) {
    const std::size_t end = link.find('&');
    const std::string_view part = link.substr(0, end);
    // The rest after the '&' is taken before the part is looked at, so each `continue` below still
    // moves on. Without a further '&' the link becomes empty and the loop ends.
    link = end == std::string_view::npos ? std::string_view{} : link.substr(end + 1);
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    const std::string_view name = part.substr(0, equals);
    // A part without '=' is all name with an empty text, so a bare "speed" is refused below.
    const std::string_view text = equals == std::string_view::npos ? std::string_view{} : part.substr(equals + 1);
    if (name == kSpeedName) {
      // The page's own setting: it reads it from the address itself.
      if (text == "paced" || text == "instant") continue;
      error = "speed: \"" + shownText(text, kNoticeLength) + "\" is no plot speed, expected paced or instant";
      return std::nullopt;
    }
    const LaunchValue* value = byLinkName(name);
    if (value == nullptr) {
      constexpr std::string_view kNoValue =
          "\" is no launch value, expected velocity, aim, tilt, lay-down or view-angle";
      error = shownText(name, kNoticeLength);
      error.insert(error.begin(), '"');
      error.append(kNoValue);
      return std::nullopt;
    }
    std::string why;
    const std::optional<Single> read = readLaunchValue(*value, text, why);
    if (!read) {
      // The link's name, without the option's dashes; a long value is cut.
      error.assign(why, 2);
      // With a notice length of 40, a reason over 160 bytes keeps its first 160 and gains three
      // dots.
      if (error.size() > 4 * kNoticeLength) {
        error.resize(4 * kNoticeLength);
        error.append("...");
      }
      return std::nullopt;
    }
    // A repeated name overwrites the earlier value: "aim=10&aim=20" gives 20.
    values.*value->member = *read;
  }
  return values;
}

std::string linkFromValues(std::span<const Single, 5> values) {
  std::string link;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) link += '&';
    // Names and values are paired by index alone, so `values` must be in the order of
    // kLaunchValues.
    link.append(kLaunchValues[i].option.substr(2)).append("=").append(shortestMenuDecimal(values[i]));
  }
  return link;
}

}  // namespace boomerang
