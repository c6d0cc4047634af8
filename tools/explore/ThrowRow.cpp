/*
 * Adds one formatted summary row and its newline to the caller's string, keeping what it already
 * holds.
 */
#include "tools/explore/ThrowRow.h"

namespace boomerang {

void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  out += summaryRow(format, launch, summary);
  out += '\n';
}

}  // namespace boomerang
