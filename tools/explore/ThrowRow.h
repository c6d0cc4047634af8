// One throw as a row of the explorer's output, CSV or a JSON line, with the
// fields of the trace tool's summary.
#pragma once

#include <array>
#include <string>

#include "common/ThrowSummary.h"
#include "flight/FlightParameters.h"

namespace boomerang {

enum class RowFormat { Csv, Json };

inline constexpr const char* kCsvHeader =
    "velocity,aim,tilt,layDown,outcome,steps,flips,maxHeight,landingX,landingY,landingZ,flightTime,"
    "returnDistance,returnStep\n";

// The launch values as written in the row, in the order velocity, aim, tilt, lay down.
using LaunchTexts = std::array<std::string, 4>;

// Each value with 9 significant digits.
LaunchTexts launchTexts(const FlightParameters& parameters);

// Appends the row and its line end.
void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary);

}  // namespace boomerang
