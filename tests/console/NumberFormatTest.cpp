// The display text of numbers: the digits, the cut to seven, the notation.
#include <gtest/gtest.h>

#include <cmath>

#include "console/Console.h"

namespace boomerang {
namespace {

struct Shown {
  double value;
  const char* text;
};

class NumberFormatTable : public ::testing::TestWithParam<Shown> {};

TEST_P(NumberFormatTable, ShowsTheValue) {
  const Shown& c = GetParam();
  EXPECT_EQ(formatNumber(Single::fromDouble(c.value)), c.text) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberFormatTable,
    ::testing::Values(Shown{32, " 32"}, Shown{15, " 15"}, Shown{10, " 10"}, Shown{7, " 7"}, Shown{30, " 30"},
                      Shown{45, " 45"}, Shown{50, " 50"}, Shown{0, " 0"}, Shown{7.5, " 7.5"}, Shown{0.25, " .25"},
                      Shown{-5, "-5"}, Shown{-0.5, "-.5"}, Shown{123456.7, " 123456.7"},
                      Shown{1234567.8, " 1234568"}, Shown{9999999, " 9999999"}, Shown{10000000, " 1E+07"},
                      Shown{12345678, " 1.234568E+07"}, Shown{1.0 / 3.0, " .3333333"},
                      Shown{2.0 / 3.0, " .6666667"}, Shown{0.0000001, " .0000001"},
                      Shown{0.00000015, " 1.5E-07"}, Shown{0.01234567, " 1.234567E-02"}, Shown{1E-08, " 1E-08"},
                      Shown{0.0123, " .0123"}, Shown{-12345678, "-1.234568E+07"}, Shown{100, " 100"},
                      Shown{1000000, " 1000000"}, Shown{0.1, " .1"}, Shown{-0.0000001, "-.0000001"}));

// Extremes of the range and the carry out of seven nines.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumberFormatTable,
    ::testing::Values(Shown{Single::kLargest, " 1.701412E+38"}, Shown{Single::kSmallest, " 2.938736E-39"},
                      Shown{-Single::kLargest, "-1.701412E+38"}, Shown{99999999, " 1E+08"},
                      Shown{9999999.5, " 1E+07"}, Shown{0x1p-100, " 7.888609E-31"},
                      Shown{16777215, " 1.677722E+07"}, Shown{1E20, " 1E+20"}));

TEST(NumberFormat, RoundsTwiceAsTheDigitsAreCut) {
  // The value's nine exact digits 71234565 round up at the cut, where one
  // rounding to seven digits of 7.1234564781... would give 7.123456.
  const Single v = Single::fromDouble(7.12345647811889);
  ASSERT_EQ(v.toDouble(), static_cast<double>(7.1234565F));
  EXPECT_EQ(formatNumber(v), " 7.123457");
}

TEST(NumberFormat, EveryPowerOfTwoShowsItsRoundedDigits) {
  // Across the whole exponent range the text agrees with the nearest seven
  // digits wherever the two roundings cannot differ (no 5 at the cut).
  for (int e = -128; e <= 126; ++e) {
    const double v = std::ldexp(1.0, e);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.8e", v);
    if (expected[8] == '5' || expected[8] == '4') continue;
    std::snprintf(expected, sizeof expected, "%.6e", v);
    double shown = 0;
    ASSERT_EQ(std::sscanf(formatNumber(Single::fromDouble(v)).c_str(), "%lf", &shown), 1);
    EXPECT_EQ(shown, std::strtod(expected, nullptr)) << "2^" << e;
  }
}

}  // namespace
}  // namespace boomerang
