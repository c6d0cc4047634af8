#include "common/TraceCsv.h"

#include <cstdio>

namespace boomerang {

std::string traceCsv(const std::vector<FlightState>& states) {
  std::string text =
      "step,x,y,z,speed,aimAngle,tiltAngle,spinPhase,headingPhi,headingPsi,phiOffset,psiOffset,"
      "orientation,discInclination\n";
  text.reserve(text.size() + states.size() * 160);
  char field[32];
  for (std::size_t step = 0; step < states.size(); ++step) {
    const FlightState& s = states[step];
    text += std::to_string(step);
    for (const Single value : {s.x, s.y, s.z, s.speed, s.aimAngle, s.tiltAngle, s.spinPhase, s.headingPhi,
                               s.headingPsi, s.phiOffset, s.psiOffset, s.orientation, s.discInclination}) {
      std::snprintf(field, sizeof field, ",%.9g", value.toDouble());
      text += field;
    }
    text += '\n';
  }
  return text;
}

}  // namespace boomerang
