// Launch values in the page's address: "velocity=28.5&aim=20", any of the
// five by the names of their command-line options, read by the same rules,
// and written back in the shortest decimals that read as the same values.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Single.h"
#include "flight/FlightParameters.h"

namespace boomerang {

// Beside the launch values a link may say how the page draws a plot:
// "speed=paced", each drawing in an animation frame of its own (the
// default), or "speed=instant", the whole plot at once.
inline constexpr std::string_view kSpeedName = "speed";

// The values of `link` over `defaults`; nullopt with `error` naming the
// first bad part (then none of the link's values count). An empty link is
// the defaults. A speed is checked and passed over.
std::optional<FlightParameters> valuesFromLink(std::string_view link, const FlightParameters& defaults,
                                               std::string& error);

// All five values in the menu's order, as a link's text, each the shortest
// decimal that reads back as the same value ("lay-down=1e-30").
std::string linkFromValues(std::span<const Single, 5> values);

}  // namespace boomerang
