/*
 * Builds the text of a flight trace: a fixed header, then one row per state, numbered by its place
 * in the vector. Header names and row values are matched by position alone, so a new column must
 * go into both at the same place.
 */
#include "common/TraceCsv.h"

#include <cstdio>

namespace boomerang {

std::string traceCsvHeader() {
  return "step,x,y,z,speed,aimAngle,tiltAngle,spinPhase,headingPhi,headingPsi,phiOffset,psiOffset,"
         "orientation,discInclination\n";
}

std::string traceCsvRow(int step, const FlightState& s) {
  std::string row = std::to_string(step);
  char field[32];
  for (const Single value : {s.x, s.y, s.z, s.speed, s.aimAngle, s.tiltAngle, s.spinPhase, s.headingPhi,
                             s.headingPsi, s.phiOffset, s.psiOffset, s.orientation, s.discInclination}) {
    // The comma leads each field, so no row ends with one.
    std::snprintf(field, sizeof field, ",%.9g", value.toDouble());
    row += field;
  }
  row += '\n';
  return row;
}

std::string traceCsv(const std::vector<FlightState>& states) {
  std::string text = traceCsvHeader();
  for (std::size_t step = 0; step < states.size(); ++step) text += traceCsvRow(static_cast<int>(step), states[step]);
  return text;
}

}  // namespace boomerang
