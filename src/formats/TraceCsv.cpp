/*
 * Writes a flight's states as CSV text, one line each. The header takes its names from
 * kStateFields and the rows take their values from forEachField, so both must visit the traced
 * fields in the same order.
 */
#include "formats/TraceCsv.h"

#include "formats/NumberText.h"

namespace boomerang {

std::string traceCsvHeader() {
  std::string header = "step";
  for (const StateField<Single>& field : kStateFields) {
    if (field.traced()) (header += ',') += field.name;
  }
  return header + '\n';
}

void appendTraceCsvRow(std::string& out, int step, const FlightState& s) {
  // The step comes first, so every later field can bring its own comma.
  appendWhole(out, step);
  forEachField<FieldSet::Traced>(
      [&](auto, Single value) {
        out += ',';
        appendFigure(out, value.toDouble());
      },
      s);
  out += '\n';
}

std::string traceCsv(const std::vector<FlightState>& states) {
  std::string text = traceCsvHeader();
  for (std::size_t step = 0; step < states.size(); ++step) appendTraceCsvRow(text, static_cast<int>(step), states[step]);
  return text;
}

}  // namespace boomerang
