// The geometry of a throw's summary over a number type; see
// SummaryGeometry.h, the one file that includes this one in the core. No
// include guard and no includes: it is included inside a namespace.
//
// `N` offers +, -, *, /, comparisons giving a condition C (bool for a
// scalar), construction from a double, and (found by argument-dependent
// lookup, or declared before the inclusion for double) choose(C, N, N),
// allOf(C), !, && and || on C, and hypot3(N, N, N), the standard library's
// three-argument hypot to the bit.

namespace summary {

template <class N>
struct Point {
  N x{}, y{}, z{};
};

// The touch-down: where the last segment reaches z = 0.
template <class N>
struct TouchDownOf {
  N x{}, y{};      // metres, z being 0
  N time{};        // seconds
  N distance{};    // metres on the ground from below the launch point
};

// The path so far, as a summary follows it state by state: the steps, the
// flips and the highest state, and the point of the path farthest from the
// launch with the closest return after it. `hasClosest` is 1 where a
// closest return was found since the farthest point, else 0; the steps are
// whole numbers.
template <class N>
struct Track {
  Point<N> launch, last;
  N lastOrientation, steps, flips, maxHeight, maxHeightStep;
  N farthest, closestDistance, closestTime, hasClosest;
};

// Each field of two tracks side by side, for a caller that keeps a track in
// another form (the lanes keep one column of lane values per field).
template <class A, class B, class Each>
void eachTrackField(A& a, B& b, Each each) {
  each(a.launch.x, b.launch.x);
  each(a.launch.y, b.launch.y);
  each(a.launch.z, b.launch.z);
  each(a.last.x, b.last.x);
  each(a.last.y, b.last.y);
  each(a.last.z, b.last.z);
  each(a.lastOrientation, b.lastOrientation);
  each(a.steps, b.steps);
  each(a.flips, b.flips);
  each(a.maxHeight, b.maxHeight);
  each(a.maxHeightStep, b.maxHeightStep);
  each(a.farthest, b.farthest);
  each(a.closestDistance, b.closestDistance);
  each(a.closestTime, b.closestTime);
  each(a.hasClosest, b.hasClosest);
}

template <class N>
Track<N> startTrack(const Point<N>& launch, const N& orientation) {
  const N zero = N(0.0);
  return Track<N>{launch, launch, orientation, zero, zero, launch.z, zero, zero, zero, zero, zero};
}

template <class N>
N distanceBetween(const Point<N>& a, const Point<N>& b) {
  return hypot3(a.x - b.x, a.y - b.y, a.z - b.z);
}

template <class N>
Point<N> along(const Point<N>& a, const Point<N>& b, const N& t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The parameter in [0, 1] of the point of segment a-b nearest to p; 0 for a
// segment of no length.
template <class N>
N nearestOnSegment(const Point<N>& a, const Point<N>& b, const Point<N>& p) {
  const N zero = N(0.0), one = N(1.0);
  const N dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const N length2 = ((dx * dx) + (dy * dy)) + (dz * dz);
  const auto point = length2 == zero;
  const N t = ((((p.x - a.x) * dx) + ((p.y - a.y) * dy)) + ((p.z - a.z) * dz)) / choose(point, one, length2);
  return choose(point, zero, choose(t < zero, zero, choose(one < t, one, t)));
}

// The state's count, flip and height, the state at `z` with `orientation`.
template <class N>
void noteState(Track<N>& track, const N& z, const N& orientation) {
  const N zero = N(0.0), one = N(1.0);
  track.steps = track.steps + one;
  track.flips = track.flips + choose(!(orientation == track.lastOrientation), one, zero);
  track.lastOrientation = orientation;
  const auto higher = z > track.maxHeight;
  track.maxHeight = choose(higher, z, track.maxHeight);
  track.maxHeightStep = choose(higher, track.steps, track.maxHeightStep);
}

// The segment from the last point to `end`, which lies `reach` of the way
// to the noted state (1 but on the last segment). The closest return counts
// only the path after its farthest point, the first of equals winning in
// both. The distance along a segment is convex, so the farthest point of the
// path is one of its corners.
template <class N>
void followSegment(Track<N>& track, const Point<N>& end, const N& reach) {
  const N zero = N(0.0), one = N(1.0);
  const N endDistance = distanceBetween(end, track.launch);
  const auto farther = endDistance > track.farthest;
  track.farthest = choose(farther, endDistance, track.farthest);
  track.hasClosest = choose(farther, zero, track.hasClosest);
  if (!allOf(farther)) {
    const N t = nearestOnSegment(track.last, end, track.launch);
    const N nearest = distanceBetween(along(track.last, end, t), track.launch);
    const auto closer = !farther && (track.hasClosest == zero || nearest < track.closestDistance);
    track.closestDistance = choose(closer, nearest, track.closestDistance);
    track.closestTime = choose(closer, ((track.steps - one) + (t * reach)) * N(kStepSeconds), track.closestTime);
    track.hasClosest = choose(closer, one, track.hasClosest);
  }
  track.last = end;
}

// A state above the ground, at `point` with `orientation`.
template <class N>
void addAboveGround(Track<N>& track, const Point<N>& point, const N& orientation) {
  noteState(track, point.z, orientation);
  followSegment(track, point, N(1.0));
}

// The first state on or below the ground, at `point` with `orientation`:
// the last segment of the path, cut where it reaches z = 0. Taken one throw
// at a time, as a flight has one; a state added after it is below the
// ground and counted by noteState alone.
template <class N>
TouchDownOf<N> addLastState(Track<N>& track, const Point<N>& point, const N& orientation) {
  noteState(track, point.z, orientation);
  const Point<N>& last = track.last;
  const N reach = last.z > point.z ? last.z / (last.z - point.z) : N(1.0);
  Point<N> end = along(last, point, reach);
  end.z = N(0.0);
  const TouchDownOf<N> touchDown{end.x, end.y, ((track.steps - N(1.0)) + reach) * N(kStepSeconds),
                                 hypot2(end.x - track.launch.x, end.y - track.launch.y)};
  followSegment(track, end, reach);
  return touchDown;
}

}  // namespace summary
