// The rows of boomerang-trace: a header line, then one line per state, step 0
// being the launch, every field a figure (NumberText.h) that reads back as
// the exact single value. Kept apart from the tool so that the tests
// that pin every bit of a flight compare the very text the tool prints.
#pragma once

#include <string>
#include <vector>

#include "flight/FlightState.h"

namespace boomerang {

// The header line, with its line end.
std::string traceCsvHeader();

// The line of one state, with its line end.
void appendTraceCsvRow(std::string& out, int step, const FlightState& state);

// The header and the states of one flight in order, the launch state first.
std::string traceCsv(const std::vector<FlightState>& states);

}  // namespace boomerang
