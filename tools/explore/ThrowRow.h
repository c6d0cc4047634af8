// One throw as a row of the explorer's output, CSV or a JSON line: the
// fields of the trace tool's summary, from the one row layout of the core.
#pragma once

#include <string>

#include "flight/ThrowSummary.h"

namespace boomerang {

inline const std::string kCsvHeader = summaryCsvHeader();

// Appends the row and its line end.
void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary);

}  // namespace boomerang
