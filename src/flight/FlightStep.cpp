// The flight step in the arithmetic's own single-precision numbers, tried
// first in host floats.
#include "flight/FlightStep.h"

#include "console/FastSingle.h"

namespace boomerang {

namespace {

// The fields the step reads and writes, in host floats.
using FastState = FlightStateOf<FastSingle>;

// The step in host floats, kept where its check passes: then every result is
// the one the step in Single gives, and nothing faulted. Otherwise the state
// is left as it was. A sine of 0 never passes (its estimate is 0), so a
// state with an angle of 0, as at the launch, is left to the step in Single
// at once; so is one with a value the host float does not hold exactly.
[[gnu::always_inline]] inline bool fastStepOf(FlightState& s) {
  const Single zero = 0;
  if (s.spinPhase == zero || s.layDownAngle == zero || s.aimAngle == zero || s.tiltAngle == zero ||
      s.headingPhi == zero || s.headingPsi == zero) {
    return false;
  }
  FastState f;
  bool floats = true;
  forEachField<FieldSet::Stepped>(
      [&floats](auto, Single single, FastSingle& fast) {
        fast.v = static_cast<float>(single.toDouble());
        floats = floats && static_cast<double>(fast.v) == single.toDouble();
      },
      s, f);
  if (!floats) return false;
  fastCheck.reset();
  flightStatements(f);
  if (!fastCheck.clear()) return false;
  forEachField<FieldSet::Stepped>(
      [](auto, Single& single, FastSingle fast) { single = detail::SingleAccess::make(static_cast<double>(fast.v)); },
      s, f);
  return true;
}

// Each operation inlined, once for the base instruction set and, on x86-64,
// once each for AVX2 and AVX-512, whose three-operand forms and (for
// AVX-512) 32 registers spare the step many copies and spills. The
// operations are the same scalar ones in every form, and none is fused.
[[gnu::flatten]] bool fastStepBase(FlightState& s) { return fastStepOf(s); }

#if defined(__x86_64__) && defined(__GNUC__)
#define BOOMERANG_WIDE_FAST_STEPS 1
[[gnu::flatten, gnu::target("avx2")]] bool fastStepAvx2(FlightState& s) { return fastStepOf(s); }
[[gnu::flatten, gnu::target("avx512f")]] bool fastStepAvx512(FlightState& s) { return fastStepOf(s); }
#endif

}  // namespace

namespace detail {

// The widest first.
std::vector<FastStepForm> fastStepFormsHere() {
  std::vector<FastStepForm> forms;
#if defined(BOOMERANG_WIDE_FAST_STEPS)
  if (__builtin_cpu_supports("avx512f")) forms.push_back({"avx512", fastStepAvx512});
  if (__builtin_cpu_supports("avx2")) forms.push_back({"avx2", fastStepAvx2});
#endif
  forms.push_back({"base", fastStepBase});
  return forms;
}

}  // namespace detail

Single arcsine(Single x) { return arcsineOf(x); }

void stepFlight(FlightState& s) {
#if !defined(BOOMERANG_SINGLE_STEP_ONLY)
  static const detail::FastStepFunction fastStep = detail::fastStepFormsHere().front().step;
  if (fastStep(s)) return;
#endif
  flightStatements(s);
}

void stepFlightInSingle(FlightState& s) { flightStatements(s); }

}  // namespace boomerang
