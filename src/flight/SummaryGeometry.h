// The geometry of a throw's summary, written once over a number type so that
// the summarizer, which follows one throw in doubles, and the lanes, which
// follow several side by side in SIMD vectors of doubles, measure the path
// by the same operations in the same order, to the same bits.
//
// The operations live in SummaryGeometryBody.h, which has no include guard:
// it is included here inside namespace boomerang for doubles, and the lanes
// include it once more in the namespace of each instruction set they are
// compiled for.
#pragma once

#include <cmath>

namespace boomerang {

// Seconds per step of the flight.
inline constexpr double kStepSeconds = 0.1;

// The scalar forms of the geometry's operations.
inline double choose(bool condition, double a, double b) { return condition ? a : b; }
inline bool allOf(bool condition) { return condition; }
inline double hypot2(double x, double y) { return std::hypot(x, y); }
inline double hypot3(double x, double y, double z) { return std::hypot(x, y, z); }

#include "flight/SummaryGeometryBody.h"  // IWYU pragma: keep

}  // namespace boomerang
