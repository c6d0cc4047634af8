/*
 * Turns a flight into CSV text, the step number first; the header filters kStateFields by traced()
 * while rows visit FieldSet::Traced, so both must yield the same fields in the same order.
 */
#include "common/TraceCsv.h"

#include <cstdio>

namespace boomerang {

std::string traceCsvHeader() {
  std::string header = "step";
  for (const StateField<Single>& field : kStateFields) {
    if (field.traced()) (header += ',') += field.name;
  }
  return header + '\n';
}

std::string traceCsvRow(int step, const FlightState& s) {
  std::string row = std::to_string(step);
  char field[32];
  forEachField<FieldSet::Traced>(
      [&](auto, Single value) {
        // Nine significant digits are enough to read the exact single back.
        std::snprintf(field, sizeof field, ",%.9g", value.toDouble());
        row += field;
      },
      s);
  row += '\n';
  return row;
}

std::string traceCsv(const std::vector<FlightState>& states) {
  std::string text = traceCsvHeader();
  for (std::size_t step = 0; step < states.size(); ++step) text += traceCsvRow(static_cast<int>(step), states[step]);
  return text;
}

}  // namespace boomerang
