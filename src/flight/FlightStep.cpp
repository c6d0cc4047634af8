// The flight step in the arithmetic's own single-precision numbers.
#include "flight/FlightStep.h"

#include "console/FastSingle.h"

namespace boomerang {

namespace {

struct FastState {
  FastSingle speed, aimAngle, tiltAngle, layDownAngle, spinPhase, headingPhi, headingPsi;
  FastSingle phiOffset, psiOffset, orientation, discInclination, x, y, z;
};

// The fields the step reads and writes, side by side.
template <class F>
void eachField(FlightState& s, FastState& f, F each) {
  each(s.speed, f.speed);
  each(s.aimAngle, f.aimAngle);
  each(s.tiltAngle, f.tiltAngle);
  each(s.layDownAngle, f.layDownAngle);
  each(s.spinPhase, f.spinPhase);
  each(s.headingPhi, f.headingPhi);
  each(s.headingPsi, f.headingPsi);
  each(s.phiOffset, f.phiOffset);
  each(s.psiOffset, f.psiOffset);
  each(s.orientation, f.orientation);
  each(s.discInclination, f.discInclination);
  each(s.x, f.x);
  each(s.y, f.y);
  each(s.z, f.z);
}

// The step in host floats, kept where its check passes: then every result is
// the one the step in Single gives, and nothing faulted. The state is left as
// it was otherwise. A sine of 0 never passes (its estimate is 0), so a state
// with an angle of 0, as at the launch, goes straight to the step in Single.
#if defined(__GNUC__)
[[gnu::flatten, gnu::target("avx2")]]
#endif
bool fastStep(FlightState& s) {
  const Single zero = 0;
  if (s.spinPhase == zero || s.layDownAngle == zero || s.aimAngle == zero || s.tiltAngle == zero ||
      s.headingPhi == zero || s.headingPsi == zero) {
    return false;
  }
  FastState f;
  bool floats = true;
  eachField(s, f, [&floats](Single single, FastSingle& fast) {
    fast.v = static_cast<float>(single.toDouble());
    floats = floats && static_cast<double>(fast.v) == single.toDouble();
  });
  if (!floats) return false;
  fastCheck.reset();
  flightStatements(f);
  if (!fastCheck.clear()) return false;
  eachField(s, f, [](Single& single, FastSingle fast) {
    single = detail::SingleAccess::make(static_cast<double>(fast.v));
  });
  return true;
}

}  // namespace

Single arcsine(Single x) { return arcsineOf(x); }

void stepFlight(FlightState& s) {
  if (fastStep(s)) return;
  flightStatements(s);
}

}  // namespace boomerang
