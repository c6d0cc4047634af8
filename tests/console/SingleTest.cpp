// The single-precision number type: rounding, the range ends, the faults and
// the accuracy of the elementary functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "console/FastSingle.h"
#include "console/Single.h"

namespace boomerang {
namespace {

Single s(double value) { return Single::fromDouble(value); }

// One unit in the last place of a 24-bit significand at the magnitude of `value`.
long double ulpAt(long double value) {
  int exponent = 0;
  std::frexp(value, &exponent);
  return std::ldexp(1.0L, exponent - 24);
}

void expectFault(FaultKind kind, FaultSite site, const std::function<Single()>& operation) {
  try {
    const Single result = operation();
    ADD_FAILURE() << "no fault, result " << result.toDouble();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.kind, kind);
    EXPECT_EQ(fault.site, site);
  }
}

// Single values spread over many binades, both signs, from a fixed seed.
std::vector<Single> sweep(double lowExponent, double highExponent, int count) {
  std::mt19937 random(20240607);
  std::uniform_real_distribution<double> exponent(lowExponent, highExponent);
  std::vector<Single> values;
  for (int i = 0; i < count; ++i) {
    const double magnitude = std::exp2(exponent(random));
    values.push_back(s(i % 2 == 0 ? magnitude : -magnitude));
  }
  return values;
}

TEST(SingleTest, DivisionByZeroEvenForZeroOverZero) {
  expectFault(FaultKind::DivisionByZero, FaultSite::Divide, [] { return Single(0) / Single(0); });
  expectFault(FaultKind::DivisionByZero, FaultSite::Divide, [] { return Single(3) / Single(0); });
  EXPECT_EQ(Single(0) / Single(7), Single(0));
  EXPECT_EQ(Single(1) / Single(4), Single(0.25F));
}

TEST(SingleTest, SquareRoot) {
  expectFault(FaultKind::IllegalFunctionCall, FaultSite::SquareRoot, [] { return sqrt(s(-0.0001)); });
  EXPECT_EQ(sqrt(Single(0)), Single(0));
  EXPECT_EQ(sqrt(Single(1.5625F)), Single(1.25F));
  EXPECT_EQ(sqrt(s(0x1p-128)), s(0x1p-64));
  for (const Single x : sweep(-127.9, 126.9, 2000)) {
    const Single magnitude = x < Single(0) ? -x : x;
    const long double exact = std::sqrt(static_cast<long double>(magnitude.toDouble()));
    // Correctly rounded: no other single lies nearer to the exact root.
    EXPECT_LE(std::fabs(sqrt(magnitude).toDouble() - exact), ulpAt(exact) / 2) << magnitude.toDouble();
  }
}

TEST(SingleTest, ResultsBelowTheRangeBecomeZero) {
  EXPECT_EQ(s(0x1p-70) * s(0x1p-70), Single(0));
  EXPECT_EQ(s(-0x1p-70) * s(0x1p-70), Single(0));
  EXPECT_EQ(s(0x1p-100) / s(0x1p40), Single(0));
  EXPECT_EQ((s(0x1p-64) * s(0x1p-64)).toDouble(), 0x1p-128);  // the smallest value itself
  // No gradual underflow: two different tiny values have a difference of 0.
  const Single a = s(0x1.000002p-126);
  const Single b = s(0x1p-126);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a - b, Single(0));
}

TEST(SingleTest, ValuesBelowTheHostNormalRangeKeepTwentyFourBits) {
  // Between 2^-128 and 2^-126 a host float would be subnormal and lose bits.
  const Single odd = s(0x1.fffffep0);
  EXPECT_EQ((odd * s(0x1p-128)).toDouble(), 0x1.fffffep-128);
  EXPECT_EQ((odd * s(0x1p-64) / s(0x1p63)).toDouble(), 0x1.fffffep-127);
  EXPECT_EQ((s(0x1.800002p-127) - s(0x1p-128)).toDouble(), 0x1.000002p-127);
}

TEST(SingleTest, ResultsAboveTheLargestValueOverflow) {
  const Single largest = s(Single::kLargest);
  EXPECT_EQ(largest.toDouble(), 0x1.fffffep126);
  EXPECT_NEAR(largest.toDouble(), 1.701412e38, 1e32);
  // 2^127 fits a host float but not this type.
  expectFault(FaultKind::Overflow, FaultSite::Multiply, [] { return s(0x1p64) * s(0x1p63); });
  expectFault(FaultKind::Overflow, FaultSite::Multiply, [] { return s(-0x1p100) * s(0x1p100); });
  expectFault(FaultKind::Overflow, FaultSite::Divide, [=] { return largest / Single(0.5F); });
  // Half a unit above the largest value is a tie that rounds to even, upwards.
  expectFault(FaultKind::Overflow, FaultSite::Add, [=] { return largest + s(0x1p102); });
  expectFault(FaultKind::Overflow, FaultSite::Subtract, [=] { return -largest - s(0x1p102); });
  expectFault(FaultKind::Overflow, FaultSite::Convert, [] { return s(0x1p127); });
  expectFault(FaultKind::Overflow, FaultSite::Convert, [] { return s(HUGE_VAL); });
  EXPECT_EQ(largest + s(0x1p101), largest);
  EXPECT_EQ(largest * Single(1), largest);
}

TEST(SingleTest, RangeEndsRoundToTheNearestValue) {
  struct Case {
    double in, out;
  };
  const std::vector<Case> cases = {
      {0x1p-128, 0x1p-128},
      {0x1.ffffffp-129, 0x1p-128},  // rounds up into the range
      {0x1.fffffep-129, 0.0},
      {0x1p-129, 0.0},
      {-0x1p-129, 0.0},
      {0x1.fffffe8p126, 0x1.fffffep126},
      {-0x1.fffffep126, -0x1.fffffep126},
  };
  for (const Case& c : cases) EXPECT_EQ(s(c.in).toDouble(), c.out) << c.in;
}

TEST(SingleTest, RoundingTiesGoToEven) {
  struct Case {
    std::function<Single()> operation;
    double expected;
  };
  const std::vector<Case> cases = {
      {[] { return Single(1) + s(0x1p-24); }, 1.0},
      {[] { return s(1 + 0x1p-23) + s(0x1p-24); }, 1 + 0x1p-22},
      {[] { return Single(1) - s(0x1p-25); }, 1.0},
      {[] { return s(1 - 0x1p-24) - s(0x1p-25); }, 1 - 0x1p-23},
      {[] { return s(1 + 0x1p-12) * s(1 + 0x1p-12); }, 1 + 0x1p-11},
      {[] { return s(0x1.000002p0) / Single(2); }, 0x1.000002p-1},  // exact
      {[] { return s(16777217.0); }, 16777216.0},
      {[] { return s(16777219.0); }, 16777220.0},
      {[] { return s(-16777219.0); }, -16777220.0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].operation().toDouble(), cases[i].expected) << "case " << i;
  }
}

TEST(SingleTest, NoNegativeZero) {
  const std::vector<std::function<Single()>> zeros = {
      [] { return -Single(0); },
      [] { return Single(1) - Single(1); },
      [] { return Single(-1) * Single(0); },
      [] { return Single(0) / Single(-5); },
      [] { return s(-0x1p-70) * s(0x1p-70); },
      [] { return s(-0.0); },
      [] { return sin(Single(0)); },
      [] { return atan(-Single(0)); },
      [] { return sqrt(Single(0)); },
      [] { return power(Single(0), Single(3)); },
  };
  for (std::size_t i = 0; i < zeros.size(); ++i) {
    const Single zero = zeros[i]();
    EXPECT_EQ(zero, Single(0)) << "case " << i;
    EXPECT_FALSE(std::signbit(zero.toDouble())) << "case " << i;
  }
}

TEST(SingleTest, SquareIsTheProductBitForBit) {
  for (const Single x : sweep(-70.0, 63.4, 5000)) {
    EXPECT_EQ(square(x).toDouble(), (x * x).toDouble()) << x.toDouble();
    EXPECT_EQ(power(x, Single(2)).toDouble(), (x * x).toDouble()) << x.toDouble();
  }
  expectFault(FaultKind::Overflow, FaultSite::Multiply, [] { return square(s(0x1p64)); });
  EXPECT_EQ(square(s(0x1p-65)), Single(0));
}

TEST(SingleTest, GeneralPower) {
  EXPECT_EQ(power(Single(0), Single(0)), Single(1));
  EXPECT_EQ(power(Single(-7), Single(0)), Single(1));
  EXPECT_EQ(power(Single(0), Single(0.5F)), Single(0));
  expectFault(FaultKind::DivisionByZero, FaultSite::Power, [] { return power(Single(0), Single(-1)); });
  expectFault(FaultKind::IllegalFunctionCall, FaultSite::Power, [] { return power(Single(-8), Single(0.5F)); });
  EXPECT_EQ(power(Single(-2), Single(3)), Single(-8));
  EXPECT_EQ(power(Single(-2), Single(4)), Single(16));
  EXPECT_EQ(power(Single(2), Single(-2)), Single(0.25F));
  EXPECT_EQ(power(Single(2), Single(126)).toDouble(), 0x1p126);
  expectFault(FaultKind::Overflow, FaultSite::Power, [] { return power(Single(2), Single(127)); });
  // Whole powers round once per multiplication of the repeated squaring.
  const Single x = s(1.1);
  EXPECT_EQ(power(x, Single(5)), x * ((x * x) * (x * x)));
  EXPECT_EQ(power(x, Single(6)), (x * x) * ((x * x) * (x * x)));
  EXPECT_NEAR(power(Single(4), Single(0.5F)).toDouble(), 2.0, 2.5e-7);
  EXPECT_NEAR(power(Single(2), s(2.5)).toDouble(), 5.656854249, 1e-6);
  EXPECT_NEAR(power(Single(10), s(-1.5)).toDouble(), 0.0316227766, 1e-8);
  // Beyond the range is Overflow, below it is 0, whichever the sign of b.
  expectFault(FaultKind::Overflow, FaultSite::Power, [] { return power(Single(10), Single(39)); });
  expectFault(FaultKind::Overflow, FaultSite::Power, [] { return power(Single(0.5F), Single(-200)); });
  EXPECT_EQ(power(Single(2), Single(-200)), Single(0));
  EXPECT_EQ(power(Single(0.5F), Single(200)), Single(0));
  EXPECT_EQ(power(Single(2), Single(-128)).toDouble(), 0x1p-128);
}

// The sine of an angle of `turns` turns, in long double. The turns are first
// brought to within a quarter of the nearest half turn, exactly, so that whole
// and half turns give exactly 0.
long double sinOfTurns(Single turns) {
  const long double t = turns.toDouble();
  const long double halfTurns = std::nearbyint(2 * t);
  const long double rest = t - halfTurns / 2;
  const long double sine = std::sin(2.0L * std::numbers::pi_v<long double> * rest);
  return std::fmod(halfTurns, 2.0L) == 0 ? sine : -sine;
}

// Sine and cosine reduce in turns with the single value of 1/(2 pi); after
// that reduction they are within one unit in the last place.
TEST(SingleTest, SineAndCosineAreAccurateAfterTheReductionToTurns) {
  const Single inverseTwoPi = s(1 / (2 * std::numbers::pi));
  for (const Single x : sweep(-30.0, 20.0, 20000)) {
    const long double sine = sinOfTurns(x * inverseTwoPi);
    EXPECT_LE(std::fabs(sin(x).toDouble() - sine), ulpAt(sine)) << x.toDouble();
    const Single magnitude = x < Single(0) ? -x : x;
    const long double cosine = sinOfTurns(Single(0.25F) - magnitude * inverseTwoPi);
    if (cosine == 0) {
      EXPECT_EQ(cos(x), Single(0)) << x.toDouble();
    } else {
      EXPECT_LE(std::fabs(cos(x).toDouble() - cosine), ulpAt(cosine)) << x.toDouble();
    }
  }
}

TEST(SingleTest, SineAndCosineFollowTheTrueFunctionsOverTheFirstTurns) {
  for (int i = -4000; i <= 4000; ++i) {
    const Single x = s(i * 0.0025);
    const long double angle = x.toDouble();
    // The reduction costs a few units of 2^-24 of a turn at most.
    const double bound = 1.2e-7 * (1 + std::fabs(x.toDouble()));
    EXPECT_NEAR(sin(x).toDouble(), std::sin(angle), bound) << angle;
    EXPECT_NEAR(cos(x).toDouble(), std::cos(angle), bound) << angle;
  }
  EXPECT_EQ(sin(Single(0)), Single(0));
  EXPECT_EQ(cos(Single(0)), Single(1));
  EXPECT_EQ(sin(-s(0.5)), -sin(s(0.5)));
  EXPECT_EQ(cos(-s(0.5)), cos(s(0.5)));
}

TEST(SingleTest, SineAndCosineTakeAnyArgument) {
  for (const double angle : {1e10, -3e20, Single::kLargest, -Single::kLargest, 0x1p-128}) {
    const Single x = s(angle);
    EXPECT_LE(std::fabs(sin(x).toDouble()), 1.0) << angle;
    EXPECT_LE(std::fabs(cos(x).toDouble()), 1.0) << angle;
  }
}

TEST(SingleTest, TangentIsSineOverCosine) {
  for (const Single x : sweep(-20.0, 4.0, 5000)) {
    if (cos(x) == Single(0)) continue;
    EXPECT_EQ(tan(x), sin(x) / cos(x)) << x.toDouble();
  }
  for (int i = -1000; i <= 1000; ++i) {
    const Single x = s(i * 0.001);
    const long double angle = x.toDouble();
    const long double exact = std::tan(angle);
    // The reduction in turns moves the angle by up to about 1.2e-7 of itself.
    const long double bound = 2 * ulpAt(exact) + (1 + exact * exact) * std::fabs(angle) * 1.2e-7L;
    EXPECT_LE(std::fabs(tan(x).toDouble() - exact), bound) << angle;
  }
}

TEST(SingleTest, TangentWhereTheCosineIsExactlyZeroFaults) {
  // 1.5707964 is a quarter turn to the last bit of the reduction.
  const Single quarter = s(1.5707964);
  ASSERT_EQ(cos(quarter), Single(0));
  expectFault(FaultKind::DivisionByZero, FaultSite::Tangent, [=] { return tan(quarter); });
  expectFault(FaultKind::DivisionByZero, FaultSite::Tangent, [=] { return tan(-quarter); });
}

TEST(SingleTest, ArctangentIsAccurateAndOdd) {
  for (const Single x : sweep(-40.0, 40.0, 20000)) {
    const long double exact = std::atan(static_cast<long double>(x.toDouble()));
    EXPECT_LE(std::fabs(atan(x).toDouble() - exact), ulpAt(exact)) << x.toDouble();
    EXPECT_EQ(atan(-x), -atan(x));
  }
  EXPECT_EQ(atan(Single(0)), Single(0));
  EXPECT_EQ(atan(Single(1)), s(std::numbers::pi / 4));
  EXPECT_EQ(atan(s(Single::kLargest)), s(std::numbers::pi / 2));
  EXPECT_EQ(atan(s(-Single::kLargest)), -s(std::numbers::pi / 2));
}

TEST(SingleTest, ComparisonsAreExact) {
  const Single one = 1;
  const Single next = s(1 + 0x1p-23);
  EXPECT_TRUE(next > one);
  EXPECT_TRUE(one < next);
  EXPECT_FALSE(one == next);
  EXPECT_TRUE(s(0x1p-128) > Single(0));
}

// The outcome of one operation: its result's bits or the fault it raised.
struct Outcome {
  std::optional<std::uint64_t> bits;
  FaultKind kind{};
  FaultSite site{};
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <typename Operation>
Outcome outcomeOf(Operation operation) {
  try {
    return {std::bit_cast<std::uint64_t>(operation().toDouble())};
  } catch (const Fault& fault) {
    return {std::nullopt, fault.kind, fault.site};
  }
}

std::string describe(const Outcome& outcome) {
  if (!outcome.bits) return "fault " + std::string(faultMessage(outcome.kind));
  std::ostringstream text;
  text << std::hexfloat << std::bit_cast<double>(*outcome.bits);
  return text.str();
}

// Operands that probe the ends of the range and the roundings: the band
// between 2^-128 and 2^-126 where a host float would be subnormal, the
// largest value and 2^127, and values one unit either side of them.
std::vector<double> edgeValues() {
  std::vector<double> values;
  for (const double edge : {0x1p-128, 0x1p-127, 0x1p-126, 0x1p-125, 0x1p-64, 0.25, 0.5, 1.0, 2.0, 0x1p63, 0x1p64,
                            0x1p126, Single::kLargest, 0x1.5555p-127, 0x1.fffffep-127, 0x1.000002p-126}) {
    for (const double step : {-2.0, -1.0, 0.0, 1.0, 2.0}) {
      int exponent = 0;
      std::frexp(edge, &exponent);
      const double nudged = edge + step * std::ldexp(1.0, exponent - 24);
      if (nudged >= Single::kSmallest && nudged <= Single::kLargest) {
        values.push_back(nudged);
        values.push_back(-nudged);
      }
    }
  }
  values.push_back(0.0);
  return values;
}

// A single value with `bits` significant bits at a random binade in [low, high].
Single randomSingle(std::mt19937_64& random, int low, int high, int bits = 24) {
  const auto exponent = static_cast<int>(std::uniform_int_distribution<int>(low, high)(random));
  const auto significand = static_cast<double>((random() >> (64 - bits)) | (1ULL << (bits - 1)));
  const double value = std::ldexp(significand, exponent - bits + 1);
  return s((random() & 1) != 0 ? -value : value);
}

template <typename Fast, typename Exact>
void expectSameOutcomes(const char* name, const std::vector<std::pair<Single, Single>>& operands, Fast fast,
                        Exact exact) {
  int mismatches = 0;
  for (const auto& operand : operands) {
    const Single a = operand.first;
    const Single b = operand.second;
    const Outcome expected = outcomeOf([&] { return exact(a, b); });
    const Outcome actual = outcomeOf([&] { return fast(a, b); });
    if (actual == expected) continue;
    ADD_FAILURE() << name << "(" << std::hexfloat << a.toDouble() << ", " << b.toDouble() << ") gave " << describe(actual)
                  << ", the reference " << describe(expected);
    if (++mismatches == 10) return;
  }
}

// The inline fast paths against the reference arithmetic: the same bits and
// the same faults, for random operands over the whole range, operands whose
// results land on the range ends, ties, and every pair of edge values.
TEST(SingleTest, FastPathsMatchTheReferenceBitForBit) {
  std::mt19937_64 random(20250611);
  const std::vector<double> edges = edgeValues();
  std::vector<std::pair<Single, Single>> operands;
  for (const double a : edges) {
    for (const double b : edges) operands.emplace_back(s(a), s(b));
  }
  for (int i = 0; i < 1'000'000; ++i) {
    switch (i % 4) {
      case 0:  // anywhere in the range
        operands.emplace_back(randomSingle(random, -128, 126), randomSingle(random, -128, 126));
        break;
      case 1: {  // a quotient or product near an edge: b about a times or over an edge value
        const Single a = randomSingle(random, -60, 60);
        const double edge = edges[random() % edges.size()];
        const double b = (i & 4) != 0 ? edge / a.toDouble() : edge * a.toDouble();
        operands.emplace_back(a, s(std::copysign(std::min(std::fabs(b), Single::kLargest), b)));
        break;
      }
      case 2:  // short significands: products and sums that are ties or exact
        operands.emplace_back(randomSingle(random, -70, 70, 13), randomSingle(random, -70, 70, 13));
        break;
      default: {  // a sum that is a tie or next to one, and the band below 2^-126
        const Single a = randomSingle(random, -128, 126);
        int exponent = 0;
        std::frexp(a.toDouble(), &exponent);
        const double half = std::ldexp(1.0, exponent - 25) * static_cast<double>(1 + (random() % 3));
        operands.emplace_back(a, s(std::max(half, 0x1p-128)));
        break;
      }
    }
  }
  expectSameOutcomes("add", operands, [](Single a, Single b) { return a + b; }, exact::add);
  expectSameOutcomes("subtract", operands, [](Single a, Single b) { return a - b; }, exact::subtract);
  expectSameOutcomes("multiply", operands, [](Single a, Single b) { return a * b; }, exact::multiply);
  expectSameOutcomes("divide", operands, [](Single a, Single b) { return a / b; }, exact::divide);
  expectSameOutcomes("sqrt", operands, [](Single a, Single) { return sqrt(a); }, [](Single a, Single) {
    return exact::sqrt(a);
  });
  expectSameOutcomes("fromDouble", operands,
                     [](Single a, Single b) { return Single::fromDouble(a.toDouble() * b.toDouble()); },
                     [](Single a, Single b) { return exact::fromDouble(a.toDouble() * b.toDouble()); });
}

TEST(SingleTest, FastElementaryFunctionsMatchTheReferenceBitForBit) {
  std::mt19937_64 random(20250612);
  std::vector<std::pair<Single, Single>> operands;
  for (const double a : edgeValues()) operands.emplace_back(s(a), Single(0));
  // Quarter and half turns to the last bit, where the folds and tan's zero
  // cosine lie, then angles of every size.
  for (int quarters = -64; quarters <= 64; ++quarters) {
    const Single a = s(quarters * std::numbers::pi / 2);
    for (int units = -3; units <= 3; ++units) {
      operands.emplace_back(s(a.toDouble() * (1 + units * 0x1p-24)), Single(0));
    }
  }
  for (int i = 0; i < 200'000; ++i) {
    operands.emplace_back(i % 2 == 0 ? randomSingle(random, -128, 126) : randomSingle(random, -12, 8), Single(0));
  }
  expectSameOutcomes("sin", operands, [](Single a, Single) { return sin(a); }, [](Single a, Single) {
    return exact::sin(a);
  });
  expectSameOutcomes("cos", operands, [](Single a, Single) { return cos(a); }, [](Single a, Single) {
    return exact::cos(a);
  });
  expectSameOutcomes("tan", operands, [](Single a, Single) { return tan(a); }, [](Single a, Single) {
    return exact::tan(a);
  });
  expectSameOutcomes("atan", operands, [](Single a, Single) { return atan(a); }, [](Single a, Single) {
    return exact::atan(a);
  });
}

// The inline sine's polynomial over a quarter turn, against the long double
// sine: well within the 2^-36 of itself that its rounding test allows for.
TEST(SingleTest, QuarterTurnSineEstimateIsWithinItsMargin) {
  long double worst = 0;
  for (int i = 1; i <= 1 << 20; ++i) {
    for (const double q : {std::ldexp(static_cast<double>(i), -20), std::ldexp(static_cast<double>(i), -40)}) {
      const long double exact = std::sin(std::numbers::pi_v<long double> / 2 * q);
      worst = std::max(worst, std::fabs(detail::quarterSineEstimate(q) - exact) / exact);
    }
  }
  EXPECT_LT(worst, 0x1p-42L);
  EXPECT_EQ(detail::quarterSineEstimate(0.0), 0.0);
}

// Angles whose sine or cosine estimate lies so near a rounding midpoint that
// it rounds the other way from the reference: only the midpoint test sends
// them to it.
constexpr float kHardAngles[] = {0x1.43ee36p-2F, 0x1.aafdcep-2F, 0x1.5d360ep-1F, 0x1.06b434p-3F,
                                 0x1.859f08p-1F, 0x1.a03908p-6F, 0x1.b35058p-3F, 0x1.ad54bcp+1F,
                                 0x1.fcdf2ap+0F, 0x1.3b324cp+2F};

TEST(SingleTest, AnglesNearARoundingMidpointGoToTheReference) {
  for (const float angle : kHardAngles) {
    for (const Single a : {Single(angle), -Single(angle)}) {
      EXPECT_EQ(sin(a), exact::sin(a)) << std::hexfloat << angle;
      EXPECT_EQ(cos(a), exact::cos(a)) << std::hexfloat << angle;
    }
  }
}

// A single value's operation in host floats, and whether the check passed.
template <typename Operation>
std::optional<std::uint64_t> fastOutcome(Operation operation) {
  fastCheck.reset();
  const FastSingle result = operation();
  if (!fastCheck.clear()) return std::nullopt;
  return std::bit_cast<std::uint64_t>(static_cast<double>(result.v));
}

// Only values the host float holds exactly enter a computation in floats.
bool isFloat(Single a) { return static_cast<double>(static_cast<float>(a.toDouble())) == a.toDouble(); }

// Where the check passes, the result is the Single operation's, without a
// fault; every result out of the host's normal range, 0 among them, fails it.
TEST(SingleTest, HostFloatOperationsPassTheCheckOnlyWithSingleResults) {
  std::mt19937_64 random(20261225);
  const std::vector<double> edges = edgeValues();
  std::vector<std::pair<Single, Single>> operands;
  for (const double a : edges) {
    for (const double b : edges) operands.emplace_back(s(a), s(b));
  }
  for (int i = 0; i < 300'000; ++i) {
    operands.emplace_back(randomSingle(random, -128, 126, i % 3 == 0 ? 12 : 24),
                          randomSingle(random, -128, 126, i % 3 == 0 ? 12 : 24));
  }
  struct Operation {
    const char* name;
    std::function<Single(Single, Single)> single;
    std::function<FastSingle(FastSingle, FastSingle)> fast;
  };
  const Operation operations[] = {
      {"add", [](Single a, Single b) { return a + b; }, [](FastSingle a, FastSingle b) { return a + b; }},
      {"subtract", [](Single a, Single b) { return a - b; }, [](FastSingle a, FastSingle b) { return a - b; }},
      {"multiply", [](Single a, Single b) { return a * b; }, [](FastSingle a, FastSingle b) { return a * b; }},
      {"divide", [](Single a, Single b) { return a / b; }, [](FastSingle a, FastSingle b) { return a / b; }},
      {"sqrt", [](Single a, Single) { return sqrt(a); }, [](FastSingle a, FastSingle) { return sqrt(a); }},
      {"sin", [](Single a, Single) { return sin(a); }, [](FastSingle a, FastSingle) { return sin(a); }},
      {"cos", [](Single a, Single) { return cos(a); }, [](FastSingle a, FastSingle) { return cos(a); }},
      {"atan", [](Single a, Single) { return atan(a); }, [](FastSingle a, FastSingle) { return atan(a); }},
  };
  for (const Operation& operation : operations) {
    int wrong = 0;
    int passed = 0;
    for (const auto& [a, b] : operands) {
      if (!isFloat(a) || !isFloat(b)) continue;
      const auto fast = fastOutcome([&] { return operation.fast(FastSingle(a), FastSingle(b)); });
      if (!fast) continue;
      ++passed;
      const Outcome expected = outcomeOf([&] { return operation.single(a, b); });
      if (expected.bits == fast) continue;
      if (++wrong <= 5) {
        ADD_FAILURE() << operation.name << "(" << std::hexfloat << a.toDouble() << ", " << b.toDouble()
                      << ") passed the check with " << std::bit_cast<double>(*fast) << ", Single gives "
                      << describe(expected);
      }
    }
    EXPECT_GT(passed, 100'000) << operation.name;
  }
}

TEST(SingleTest, HostFloatResultsOutOfRangeFailTheCheck) {
  const FastSingle zero(0.0F);
  const struct {
    const char* what;
    std::function<FastSingle()> operation;
  } failing[] = {
      {"a sum of 0", [] { return FastSingle(1.5F) - FastSingle(1.5F); }},
      {"a product of 0", [] { return FastSingle(0.0F) * FastSingle(3.0F); }},
      {"a product below the host's normal range", [] { return FastSingle(0x1p-100F) * FastSingle(0x1p-30F); }},
      {"a product of exactly 2^-126", [] { return FastSingle(0x1p-63F) * FastSingle(0x1p-63F); }},
      {"a product that vanishes", [] { return FastSingle(0x1p-100F) * FastSingle(0x1p-100F); }},
      {"a product of 2^127", [] { return FastSingle(0x1p100F) * FastSingle(0x1p27F); }},
      {"a product past the host's range", [] { return FastSingle(0x1p100F) * FastSingle(0x1p100F); }},
      {"a division by 0", [] { return FastSingle(1.0F) / FastSingle(0.0F); }},
      {"0 / 0", [zero] { return zero / zero; }},
      {"the root of a negative value", [] { return sqrt(FastSingle(-4.0F)); }},
      {"the root of 0", [zero] { return sqrt(zero); }},
      {"the sine of 0", [zero] { return sin(zero); }},
      {"the cosine of a quarter turn", [] { return cos(FastSingle(static_cast<float>(std::numbers::pi / 2))); }},
      {"the arctangent of 0", [zero] { return atan(zero); }},
      {"a sine near a midpoint", [] { return sin(FastSingle(kHardAngles[0])); }},
      {"a cosine near a midpoint", [] { return cos(FastSingle(kHardAngles[5])); }},
      {"0 once among sound results",
       [] { return (FastSingle(2.0F) * FastSingle(3.0F)) + (FastSingle(1.0F) - FastSingle(1.0F)); }},
  };
  for (const auto& [what, operation] : failing) EXPECT_FALSE(fastOutcome(operation)) << what;
  const auto largest = fastOutcome([] { return FastSingle(0x1.fffffep63F) * FastSingle(0x1p63F); });
  ASSERT_TRUE(largest) << "the largest value passes";
  EXPECT_EQ(std::bit_cast<double>(*largest), Single::kLargest);
}

// Every single value, with the reference's elementary functions at each
// (and the square root of every value not below 0; below 0 both fault):
// minutes on six cores, so run by hand with --gtest_also_run_disabled_tests.
TEST(SingleTest, DISABLED_FastFunctionsMatchTheReferenceForEverySingleValue) {
  // The host floats that are single values (0 and the normal ones), then the
  // band below 2^-126, in slices shared among the threads.
  constexpr std::uint64_t kFloats = 1ULL << 32;
  constexpr std::uint64_t kBand = 1ULL << 25;  // 2^23 values a binade, two binades, two signs
  const auto valueAt = [](std::uint64_t i) -> std::optional<Single> {
    if (i >= kFloats) {
      const std::uint64_t j = i - kFloats;
      const double significand = static_cast<double>((j & 0x7fffff) | 0x800000);
      const double magnitude = std::ldexp(significand, -151 + static_cast<int>((j >> 23) & 1));
      return Single::fromDouble((j >> 24) != 0 ? -magnitude : magnitude);
    }
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(i));
    if (!std::isnormal(f) && f != 0.0F) return std::nullopt;
    if (f == 0.0F && std::signbit(f)) return std::nullopt;
    if (std::fabs(f) >= 0x1p127F) return std::nullopt;
    return Single(f);
  };
  const unsigned threads = std::max(1U, std::min(6U, std::thread::hardware_concurrency()));
  std::vector<std::uint64_t> mismatches(threads, 0);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::uint64_t i = t; i < kFloats + kBand; i += threads) {
        const std::optional<Single> a = valueAt(i);
        if (!a) continue;
        // In host floats, where the value is one and the check passes.
        const auto fastAgrees = [&](auto fast, Single (*reference)(Single)) {
          if (!isFloat(*a)) return true;
          const auto bits = fastOutcome([&] { return fast(FastSingle(*a)); });
          return !bits || bits == outcomeOf([&] { return reference(*a); }).bits;
        };
        const bool fastSame = fastAgrees([](FastSingle x) { return sin(x); }, exact::sin) &&
                              fastAgrees([](FastSingle x) { return cos(x); }, exact::cos) &&
                              fastAgrees([](FastSingle x) { return atan(x); }, exact::atan);
        const bool same = fastSame && outcomeOf([&] { return sin(*a); }) == outcomeOf([&] { return exact::sin(*a); }) &&
                          outcomeOf([&] { return cos(*a); }) == outcomeOf([&] { return exact::cos(*a); }) &&
                          outcomeOf([&] { return atan(*a); }) == outcomeOf([&] { return exact::atan(*a); }) &&
                          (*a < Single(0) ||
                           outcomeOf([&] { return sqrt(*a); }) == outcomeOf([&] { return exact::sqrt(*a); }));
        if (!same) ++mismatches[t];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (unsigned t = 0; t < threads; ++t) EXPECT_EQ(mismatches[t], 0U) << "thread " << t;
}

}  // namespace
}  // namespace boomerang
