/*
 * Leaves the layout to appendSummaryRow and adds only the newline, so a caller can gather many
 * rows in one string.
 */
#include "tools/explore/ThrowRow.h"

namespace boomerang {

void appendRow(std::string& out, RowFormat format, const FlightParameters& launch, const ThrowSummary& summary) {
  appendSummaryRow(out, format, launch, summary);
  out += '\n';
}

void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  appendSummaryRow(out, format, launch, summary);
  out += '\n';
}

}  // namespace boomerang
