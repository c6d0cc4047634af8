// One throw as a row of the explorer's output, CSV or a JSON line: the
// fields of the trace tool's summary, from the one row layout of the output
// formats (formats/SummaryFormat.h, which also gives kCsvHeader).
#pragma once

#include <string>

#include "flight/ThrowSummary.h"
#include "formats/SummaryFormat.h"

namespace boomerang {

// Appends the row and its line end; the launch values as figures, or as the
// texts given.
void appendRow(std::string& out, RowFormat format, const FlightParameters& launch, const ThrowSummary& summary);
void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary);

}  // namespace boomerang
