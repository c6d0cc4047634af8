// The yardstick kernel, compiled once for each instruction set as the lanes
// kernel is, and chosen per target the same way.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this path again for each further instruction set, so it must
// be defined before that header and be reachable from the include directories.
#define HWY_TARGET_INCLUDE "bench/Yardstick.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include <array>
#include <cmath>
#include <cstring>

#include "bench/Yardstick.h"
#include "flight/FlightStatements.h"
#include "lanes/LaneDispatch.h"
#include "lanes/LaneDouble-inl.h"

// From here to HWY_AFTER_NAMESPACE the code is compiled with the current target's instructions
// enabled, and HWY_NAMESPACE has a different name for each target, so the copies do not collide.
HWY_BEFORE_NAMESPACE();
namespace boomerang::bench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The lanes kernel's rows, vectors and double lanes, and the summary's
// geometry over those (lanes/LaneDouble-inl.h).
namespace laneTypes = lanes::HWY_NAMESPACE;
namespace summary = laneTypes::summary;
using lanes::detail::LaneRows;
using lanes::detail::LayDownRows;
using laneTypes::D;
using laneTypes::DF;
using laneTypes::LaneDouble;
using laneTypes::LanePosition;
using laneTypes::MF;
using laneTypes::SineCosineParts;
using laneTypes::TrackColumns;
using laneTypes::VF;

// Two vectors side by side on every instruction set, as the lanes kernel
// flies them on all but AVX2 (where it flies one).
constexpr std::size_t kVectors = 2;

// The number type the shared flight statements are compiled with here: its operators act on all
// lanes at once. Arithmetic returns a fresh YNum whose known is null, so the stored sine and
// cosine never pass to a computed angle.
struct YNum {
  VF part[kVectors];
  // The lay-down angle's sine and cosine, taken once a throw as the lanes
  // kernel takes them; null for every other value.
  const SineCosineParts<kVectors>* known = nullptr;

  YNum() = default;
  // Implicit on purpose, so that a Single can stand beside a YNum in an expression.
  YNum(Single value) {  // NOLINT: a constant in every lane
    for (VF& p : part) p = hn::Set(DF(), static_cast<float>(value.toDouble()));
  }
};

struct YCondition {
  MF part[kVectors];
};

// Calls f once per vector, in rising order. The sin and cos below rely on that order, as their
// lambdas count the calls to pick the matching part.
template <class F>
HWY_INLINE YNum each(const YNum& a, const YNum& b, F f) {
  YNum r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k], b.part[k]);
  return r;
}

template <class F>
HWY_INLINE YNum each(const YNum& a, F f) {
  YNum r;
  for (std::size_t k = 0; k < kVectors; ++k) r.part[k] = f(a.part[k]);
  return r;
}

HWY_INLINE YNum operator+(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Add(x, y); }); }
HWY_INLINE YNum operator-(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Sub(x, y); }); }
HWY_INLINE YNum operator*(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Mul(x, y); }); }
HWY_INLINE YNum operator/(const YNum& a, const YNum& b) { return each(a, b, [](VF x, VF y) { return hn::Div(x, y); }); }
HWY_INLINE YNum operator-(const YNum& a) { return each(a, [](VF x) { return hn::Neg(x); }); }

HWY_INLINE YCondition operator>(const YNum& a, const YNum& b) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Gt(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE YCondition operator==(const YNum& a, const YNum& b) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Eq(a.part[k], b.part[k]);
  return c;
}
HWY_INLINE YCondition operator!(const YCondition& a) {
  YCondition c;
  for (std::size_t k = 0; k < kVectors; ++k) c.part[k] = hn::Not(a.part[k]);
  return c;
}

HWY_INLINE YNum sqrt(const YNum& a) { return each(a, [](VF x) { return hn::Sqrt(x); }); }
// With known set, the angle's own lanes are ignored and the stored sines returned, so known may
// only be set where it matches the angle.
HWY_INLINE YNum sin(const YNum& a) {
  if (a.known != nullptr) return each(a, [&, k = std::size_t{0}](VF) mutable { return a.known->sine[k++]; });
  return each(a, [](VF x) { return hn::Sin(DF(), x); });
}
HWY_INLINE YNum cos(const YNum& a) {
  if (a.known != nullptr) return each(a, [&, k = std::size_t{0}](VF) mutable { return a.known->cosine[k++]; });
  return each(a, [](VF x) { return hn::Cos(DF(), x); });
}
HWY_INLINE YNum atan(const YNum& a) { return each(a, [](VF x) { return hn::Atan(DF(), x); }); }

struct YSineCosine {
  YNum sine;
  YNum cosine;
};
HWY_INLINE YSineCosine sinCos(const YNum& a) { return {sin(a), cos(a)}; }
HWY_INLINE YNum tangentOf(const YNum& sine, const YNum& cosine) { return sine / cosine; }
// The flip is left out (see Yardstick.h).
HWY_INLINE bool planeTips(const YCondition&) { return false; }

// The flight step's statements, compiled here for this instruction set.
#include "flight/FlightStatementsBody.h"  // IWYU pragma: keep

using YState = FlightStateOf<YNum>;

// Steps every lane, idle ones included: the rows are loaded whole, advanced one step and stored
// back. The caller keeps track of which lanes count.
HWY_NOINLINE HWY_FLATTEN void stepLanes(LaneRows& rows, const LayDownRows& layDown) {
  YState s;
  laneTypes::loadFields(rows, s);
  SineCosineParts<kVectors> layDownParts;
  laneTypes::loadLayDown(layDown, layDownParts);
  // Points at a local, so it is good only until this call returns.
  s.layDownAngle.known = &layDownParts;
  // The qualified name rules out argument-dependent lookup, which could otherwise bring in
  // functions from the namespace of FlightStateOf.
  HWY_NAMESPACE::flightStatements(s);
  laneTypes::storeFields(s, rows);
}

constexpr std::size_t kX = fieldIndex(&FlightState::x);
constexpr std::size_t kY = fieldIndex(&FlightState::y);
constexpr std::size_t kZ = fieldIndex(&FlightState::z);
constexpr std::size_t kOrientation = fieldIndex(&FlightState::orientation);

// Each lane carries one throw for the number of steps given with it, then takes the next waiting
// one, so lanes stay busy though flights differ in length. Returns the steps flown by occupied
// lanes: throws of 3, 0 and 5 steps give 8. When summaries is not null it needs room for count
// entries, and that of a throw without steps is left untouched.
std::uint64_t FlyYardstick(const YardstickThrow* throws, std::size_t count, ThrowSummary* summaries) {
  const std::size_t width = hn::Lanes(DF()) * kVectors;
  LaneRows rows;
  // With fewer throws than lanes some lanes are never filled, yet whole vectors are loaded; zeros
  // give those lanes defined values.
  std::memset(&rows, 0, sizeof rows);
  LayDownRows layDown{};
  TrackColumns tracks;
  std::array<std::size_t, lanes::detail::kMaxLanes> throwOf{};
  std::array<int, lanes::detail::kMaxLanes> stepsLeft{};
  // Bit l is set while lane l carries a throw; the loop ends when none is.
  std::uint64_t active = 0;
  std::size_t next = 0;
  std::uint64_t laneSteps = 0;
  const auto refill = [&](std::size_t l) {
    // Cleared first, so a lane that finds no throw left simply stays idle.
    active &= ~(std::uint64_t{1} << l);
    while (next < count) {
      const std::size_t i = next++;
      const FlightState& launch = throws[i].launch;
      // The loop counts down before it tests for zero, so a throw starting at 0 would go to -1 and
      // miss its end.
      if (throws[i].steps <= 0) continue;
      forEachField([&](auto f, const Single& field) { rows.row[f][l] = static_cast<float>(field.toDouble()); }, launch);
      const auto angle = static_cast<float>(launch.layDownAngle.toDouble());
      // Taken once per throw with the scalar library and handed to the vectors through known.
      layDown.sine[l] = std::sin(angle);
      layDown.cosine[l] = std::cos(angle);
      if (summaries != nullptr) {
        tracks.setTrack(l, boomerang::summary::startTrack<double>({launch.x.toDouble(), launch.y.toDouble(), launch.z.toDouble()},
                                                  launch.orientation.toDouble()));
      }
      throwOf[l] = i;
      stepsLeft[l] = throws[i].steps;
      active |= std::uint64_t{1} << l;
      return;
    }
  };
  for (std::size_t l = 0; l < width; ++l) refill(l);
  while (active != 0) {
    stepLanes(rows, layDown);
    // Idle lanes are stepped too but not counted.
    laneSteps += static_cast<std::uint64_t>(__builtin_popcountll(active));
    std::uint64_t ending = 0;
    // Visits the set bits from the lowest up, clearing one each round: 1011 in binary gives lanes
    // 0, 1 and 3.
    for (std::uint64_t b = active; b != 0; b &= b - 1) {
      const auto l = static_cast<std::size_t>(__builtin_ctzll(b));
      if (--stepsLeft[l] == 0) ending |= std::uint64_t{1} << l;
    }
    if (summaries != nullptr) {
      // Lanes on their last step are masked out, since that state goes through addLastState below.
      // The given step count, not the height reached, decides which state is last.
      tracks.stepAboveGround(active & ~ending, width, [&](std::size_t c) {
        const D d;
        const hn::Rebind<float, D> dfloats;
        const auto at = [&](std::size_t field) {
          // Loads as many floats as there are double lanes, starting at lane c, and widens them,
          // because the summary's geometry is computed in double.
          return LaneDouble(hn::PromoteTo(d, hn::LoadU(dfloats, rows.row[field] + c)));
        };
        return LanePosition{{at(kX), at(kY), at(kZ)}, at(kOrientation)};
      });
      for (std::uint64_t b = ending; b != 0; b &= b - 1) {
        const auto l = static_cast<std::size_t>(__builtin_ctzll(b));
        boomerang::summary::Track<double> track = tracks.trackOf(l);
        const auto value = [&](std::size_t f) { return static_cast<double>(rows.row[f][l]); };
        const TouchDown touchDown =
            boomerang::summary::addLastState(track, {value(kX), value(kY), value(kZ)}, value(kOrientation));
        // Lanes finish out of order, so throwOf leads back to the throw's own place in the output.
        summaries[throwOf[l]] = summaryOf(track, std::nullopt, touchDown);
      }
    }
    // Comes after the summaries, because refilling overwrites the lane's rows, track and throwOf
    // entry.
    for (std::uint64_t b = ending; b != 0; b &= b - 1) refill(static_cast<std::size_t>(__builtin_ctzll(b)));
  }
  return laneSteps;
}

}  // namespace boomerang::bench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace boomerang::bench {

namespace {
using FlyFunction = decltype(&HWY_NAMESPACE::FlyYardstick);
// Built in the part compiled only once, with an entry per instruction set pointing at that
// target's FlyYardstick.
constexpr lanes::LaneEntry<FlyFunction> kFly[] = BOOMERANG_LANE_TABLE(boomerang::bench, FlyYardstick);
}  // namespace

// Looks up the kernel for the target and runs it on the calling thread; summaries is null or has
// room for throws.size() entries.
std::uint64_t flyYardstick(std::int64_t target, std::span<const YardstickThrow> throws, ThrowSummary* summaries) {
  return lanes::laneEntryFor(kFly, target)(throws.data(), throws.size(), summaries);
}

}  // namespace boomerang::bench
#endif
