// The lanes' sine and arctangent estimates over a number type; see
// LaneEstimates.h for their bound. No include guard and no includes: it is
// included inside a namespace, once in LaneEstimates.h for host doubles and
// once for each instruction set in Lanes.cpp.

// Over a number type T and its operations `Ops`:
// Ops::mul(a, b), Ops::mulAdd(a, b, c) for a * b + c (rounded once where
// the instruction set fuses it, else twice) and Ops::constant(double).
// The same coefficients as the arithmetic's, in Horner's order.
template <class Ops, class T>
inline T laneQuarterSine(T q) {
  const auto& c = boomerang::detail::kQuarterSine;
  const T q2 = Ops::mul(q, q);
  T p = Ops::mulAdd(Ops::constant(c[6]), q2, Ops::constant(c[5]));
  p = Ops::mulAdd(p, q2, Ops::constant(c[4]));
  p = Ops::mulAdd(p, q2, Ops::constant(c[3]));
  p = Ops::mulAdd(p, q2, Ops::constant(c[2]));
  p = Ops::mulAdd(p, q2, Ops::constant(c[1]));
  p = Ops::mulAdd(p, q2, Ops::constant(c[0]));
  return Ops::mul(q, p);
}

// atan(c) + atan(u) for u = (x - c) / (1 + x c), x and c floats (x - c and
// x c exact in double).
template <class Ops, class T>
inline T laneArctangent(T x, T centre, T atanOfCentre) {
  const auto& s = boomerang::detail::kAtanSeries;
  const T u = Ops::div(Ops::sub(x, centre), Ops::mulAdd(x, centre, Ops::constant(1.0)));
  const T u2 = Ops::mul(u, u);
  T p = Ops::mulAdd(Ops::constant(s[3]), u2, Ops::constant(s[2]));
  p = Ops::mulAdd(p, u2, Ops::constant(s[1]));
  p = Ops::mulAdd(p, u2, Ops::constant(s[0]));
  return Ops::add(atanOfCentre, Ops::mulAdd(Ops::mul(u, u2), p, u));
}

