// Reading typed lines as numbers: the forms, the exact conversion, the range.
#include "console/NumberReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/Console.h"

namespace boomerang {
namespace {

using Status = NumberReading::Status;

struct Line {
  const char* text;
  Status status;
  double value;
};

class NumberReaderTable : public ::testing::TestWithParam<Line> {};

TEST_P(NumberReaderTable, ReadsTheLine) {
  const Line& c = GetParam();
  const NumberReading r = readNumber(c.text);
  EXPECT_EQ(r.status, c.status) << '"' << c.text << '"';
  if (c.status == Status::Number) {
    EXPECT_EQ(r.value.toDouble(), c.value) << '"' << c.text << '"';
  }
}

constexpr Status kN = Status::Number;
constexpr Status kRedo = Status::NotANumber;
constexpr Status kBig = Status::TooLarge;

INSTANTIATE_TEST_SUITE_P(
    TypedLines, NumberReaderTable,
    ::testing::Values(Line{"", kN, 0}, Line{"   35  ", kN, 35}, Line{"1 2", kN, 12}, Line{"+7.5", kN, 7.5},
                      Line{"1e2", kN, 100}, Line{"1D2", kN, 100}, Line{"12!", kN, 12}, Line{"12%", kN, 12},
                      Line{"12#", kN, 12}, Line{"&H10", kN, 16}, Line{"abc", kRedo, 0}, Line{"12x", kRedo, 0},
                      Line{"5,6", kRedo, 0}, Line{"1E39", kBig, 0}, Line{"1E-60", kN, 0}, Line{" \t\n", kN, 0},
                      Line{".", kN, 0}, Line{"-", kN, 0}, Line{"+", kN, 0}, Line{"-.5", kN, -0.5},
                      Line{"- 3 . 2 5", kN, -3.25}, Line{"1.2.3", kRedo, 0}, Line{"12!3", kRedo, 0},
                      Line{"1e+2", kN, 100}, Line{"25E-1", kN, 2.5}, Line{"1 e - 1", kN, 0.1F},
                      Line{"0032", kN, 32}, Line{"7\r", kRedo, 0}, Line{"--1", kRedo, 0}));

INSTANTIATE_TEST_SUITE_P(
    Integers, NumberReaderTable,
    ::testing::Values(Line{"&HFFFF", kN, -1}, Line{"&h7fff", kN, 32767}, Line{"&H8000", kN, -32768},
                      Line{"&O17", kN, 15}, Line{"&17", kN, 15}, Line{"&o 1 7", kN, 15}, Line{"&H", kN, 0},
                      Line{"&", kN, 0}, Line{"&H10000", kBig, 0}, Line{"&200000", kBig, 0},
                      Line{"&177777", kN, -1}, Line{"&8", kRedo, 0}, Line{"&HG", kRedo, 0},
                      Line{"&H1.5", kRedo, 0}, Line{"-&H1", kRedo, 0}));

// The power of ten and the range: p above 38 is too large, below -55 zero,
// in between one exact rounding.
INSTANTIATE_TEST_SUITE_P(
    Range, NumberReaderTable,
    ::testing::Values(// The largest value shows as 1.701412E+38, which lies beyond it.
                      Line{"1.701412E+38", kBig, 0}, Line{"1.7014117E38", kN, Single::kLargest},
                      Line{"1.7014118E38", kBig, 0}, Line{"-1E39", kBig, 0}, Line{"0.1E39", kN, 0x1.2ced32p+126},
                      Line{"2.938736E-39", kN, Single::kSmallest}, Line{"2.9E-39", kN, 0},
                      Line{"1E-40", kN, 0}, Line{"0E99", kN, 0}, Line{"0.0E-99", kN, 0},
                      Line{"1E39x", kBig, 0}, Line{"1E99999999999999999999", kBig, 0},
                      Line{"1E-99999999999999999999", kN, 0}, Line{"1E-55", kN, 0},
                      Line{"100000000000000000E-56", kN, 0}, Line{"1000000000000000000E-56", kN, Single::fromDouble(1E-38).toDouble()},
                      // 19 digits: the last is dropped but keeps its place.
                      Line{"1234567890123456789", kN, 1234567890123456789.0F},
                      Line{"16777217", kN, 16777216}, Line{"16777219", kN, 16777220},
                      Line{"16777217.000000001", kN, 16777218},
                      // Beyond 18 digits nothing is added, not even towards the tie's rounding.
                      Line{"16777217.00000000001", kN, 16777216}, Line{"16777217.0000000001", kN, 16777218},
                      Line{"0.00000000000000000000000000000000000000000000000000000000000001E62", kN, 1},
                      Line{"7.12345647811889", kN, 7.1234565F}));

TEST(NumberReader, EveryIntegerUpToTwoToThe24ReadsAsItself) {
  for (int n = 0; n < (1 << 24); n += 997) {
    EXPECT_EQ(readNumber(std::to_string(n)).value.toDouble(), n);
    EXPECT_EQ(readNumber(std::string(" - ").append(std::to_string(n))).value.toDouble(), -n);
  }
  EXPECT_EQ(readNumber("16777215").value.toDouble(), 16777215);
}

TEST(NumberReader, AgreesWithCorrectlyRoundedFloatConversion) {
  // In the host float's normal range its conversion rounds once, as ours must.
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525U + 1013904223U; };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t whole = (static_cast<std::uint64_t>(next()) << 32 | next()) % 1000000000000000000ULL;
    const int power = static_cast<int>(next() % 80) - 55;
    const std::string line = std::to_string(whole) + "E" + std::to_string(power);
    const double expected = std::strtof(line.c_str(), nullptr);
    if (expected < 0x1p-126 || std::fabs(expected) > Single::kLargest) continue;
    const NumberReading r = readNumber(line);
    ASSERT_EQ(r.status, Status::Number) << line;
    EXPECT_EQ(r.value.toDouble(), expected) << line;
  }
}

TEST(NumberReader, ReadsBackWhatIsShownToWithinTheLastShownDigit) {
  // The shown text is not always read back to a value shown the same: the
  // two roundings of the display can put the text just past the midpoint of
  // two neighbours, as with these.
  EXPECT_EQ(formatNumber(Single::fromDouble(7.9257495382551572e-34)), " 7.92575E-34");
  EXPECT_EQ(formatNumber(readNumber("7.92575E-34").value), " 7.925751E-34");

  std::uint32_t bits = 0x3F800000U;
  for (int i = 0; i < 50000; ++i) {
    bits = bits * 1664525U + 1013904223U;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const double v = std::ldexp(static_cast<double>((bits & 0x7FFFFF) | 0x800000), exponent - 23) *
                     ((bits >> 31) != 0 ? -1 : 1);
    if (std::fabs(v) < Single::kSmallest || std::fabs(v) > 1.7014E38) continue;
    const std::string shown = formatNumber(Single::fromDouble(v));
    const NumberReading back = readNumber(shown);
    ASSERT_EQ(back.status, Status::Number) << shown;
    EXPECT_LE(std::fabs(back.value.toDouble() - v), 1E-6 * std::fabs(v)) << shown;
  }
}

}  // namespace
}  // namespace boomerang
