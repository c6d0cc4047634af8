// The statements of the flight step, written once over a number type so that
// the scalar step in Single, its try in host floats (FastSingle) and any
// batched step run the same statements in the same order and grouping: in
// single precision the order decides the last bits of every result.
//
// The statements live in FlightStatementsBody.h, which has no include guard:
// it is included here inside namespace boomerang, and a batched step that is
// compiled for several instruction sets includes it once more in the
// namespace of each, so that every copy is compiled for its instruction set.
//
// `State` has the fields of FlightState, each of a number type N that offers
// +, -, *, /, unary minus, comparisons, construction from a Single, and (found
// by argument-dependent lookup) sqrt, sin, cos, atan, sinCos (a pair with
// .sine and .cosine), tangentOf(sine, cosine), and planeTips(condition). The
// last says whether the step takes the flip branch: the scalar step takes it
// where the condition holds; a batched step may instead leave such a throw's
// step to the scalar step and return false.
#pragma once

#include "console/Single.h"
#include "flight/FlightState.h"

namespace boomerang {

inline constexpr Single kTimeStep = 0.1F;
// One unit in the last place above the single value nearest to 9.81; the
// flight is computed with this value of gravity.
inline constexpr Single kGravity = 9.810001373291015625F;
inline constexpr Single kTurnPerMetre = 0.06F;
inline constexpr Single kSpeedRetention = 0.975F;

// The scalar step's hooks: a zero cosine in a tangent is the arithmetic's
// Tangent fault, and the flip branch is taken where its condition holds.
inline Single tangentOf(Single sine, Single cosine) {
  if (cosine == Single(0)) throw Fault{FaultKind::DivisionByZero, FaultSite::Tangent};
  return sine / cosine;
}

inline bool planeTips(bool condition) { return condition; }

// The statements, in this namespace for the scalar step; a batched step
// includes the same file in its own namespace.
#include "flight/FlightStatementsBody.h"  // IWYU pragma: keep

}  // namespace boomerang
