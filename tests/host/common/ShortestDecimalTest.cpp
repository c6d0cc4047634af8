// The shortest decimal of a launch value: the menu's number entry and the
// options' reader both read it back as the very value, and one digit less
// reads as another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/NumberReader.h"
#include "host/common/LaunchValue.h"
#include "host/common/ShortestDecimal.h"

namespace boomerang {
namespace {

float fromBits(std::uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Significands from 2^23 to 2^24 in uneven steps, from 2^`exponent` up.
std::vector<Single> binade(int exponent, int step) {
  std::vector<Single> values;
  for (long m = 1L << 23; m < 1L << 24; m += step) values.push_back(Single::fromDouble(std::ldexp(double(m), exponent - 23)));
  return values;
}

// The digits from the first nonzero one to the last nonzero one, before any exponent.
int significantDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find('e'));
  const std::size_t first = mantissa.find_first_of("123456789");
  const std::size_t last = mantissa.find_last_of("123456789");
  if (first == std::string::npos) return 0;
  const auto between = mantissa.begin() + static_cast<std::ptrdiff_t>(first);
  return static_cast<int>(std::count_if(between, mantissa.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                        [](char c) { return c >= '0' && c <= '9'; }));
}

TEST(ShortestDecimal, WritesTheShortestTextThatReadsBackTheSame) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"0", "0"}, {"32", "32"}, {"28.5", "28.5"}, {"50", "50"}, {"10", "10"}, {"45", "45"}, {"1.5", "1.5"},
      {"0.1", "0.1"}, {"12.3", "12.3"},
      {"7.000001", "7.000001"},            // the last digit a single value holds
      {"49.999996", "49.999996"},          // just below the top of the velocity
      {"0.99999994", "0.99999994"},        // just below a power of two
      {"0.333333333333", "0.33333334"},    // nine digits where eight would read as another value
      {"45.0000001", "45"},                // rounds to 45 when read
      {"0.00001", "0.00001"},              // plain down to 1e-5
      {"4.7683716e-6", "4.7683716e-6"},    // an exponent below it
      {"1e-30", "1e-30"}, {"1e-38", "1e-38"},
      {"2.938736e-39", "2.938736e-39"},    // the smallest value, 2^-128
      {"1.4e-45", "0"},                    // below it
  };
  for (const auto& c : cases) {
    const Single value = *readDecimal(c.typed);
    EXPECT_EQ(shortestMenuDecimal(value), c.written) << c.typed;
  }
}

// Between 1 and 50 (the menu's magnitudes), and from the smallest value
// 2^-128 up to where the host's float keeps all 24 bits, where reading a
// decimal rounds twice if done carelessly.
TEST(ShortestDecimal, EveryValueReadsBackAndOneDigitLessDoesNot) {
  std::vector<Single> values;
  for (std::uint32_t bits = 0x3f800000; bits < 0x42480000; bits += 0x1234D) values.emplace_back(fromBits(bits));
  for (const int exponent : {-128, -127, -126}) {
    const std::vector<Single> tiny = binade(exponent, 0x3A5);
    values.insert(values.end(), tiny.begin(), tiny.end());
  }
  for (const Single value : values) {
    const std::string text = shortestMenuDecimal(value);
    ASSERT_EQ(readNumber(text).value, value) << text;
    ASSERT_EQ(readDecimal(text), value) << text;
    const int digits = significantDigits(text);
    if (digits > 1) {
      char shorter[400];
      std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, value.toDouble());
      EXPECT_NE(readNumber(shorter).value, value) << text << " " << shorter;
    }
  }
}

// The search as printf wrote it: "%.*e" for the nearest decimal of each
// length, its neighbours written out by hand.
std::string printfShortest(Single value) {
  const double v = value.toDouble();
  if (v == 0) return "0";
  const auto written = [](long long mantissa, int exponent, bool negative) {
    std::string digits = std::to_string(mantissa);
    while (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++exponent;
    }
    const int count = static_cast<int>(digits.size());
    const int pointAt = count + exponent;
    std::string text;
    if (pointAt < -4) {
      text = digits.substr(0, 1);
      if (count > 1) text.append(".").append(digits, 1);
      text.append("e").append(std::to_string(pointAt - 1));
    } else if (exponent >= 0) {
      text = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else if (pointAt <= 0) {
      text = std::string("0.").append(static_cast<std::size_t>(-pointAt), '0').append(digits);
    } else {
      text.append(digits, 0, static_cast<std::size_t>(pointAt))
          .append(".")
          .append(digits, static_cast<std::size_t>(pointAt));
    }
    return negative ? "-" + text : text;
  };
  for (int digits = 1; digits <= 9; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(v));
    std::string mantissaText(text, text + 1);
    const char* rest = text + 1;
    if (*rest == '.') {
      for (++rest; *rest >= '0' && *rest <= '9'; ++rest) mantissaText += *rest;
    }
    const long long mantissa = std::stoll(mantissaText);
    const int exponent = std::atoi(rest + 1) - (digits - 1);
    for (const long long candidate : {mantissa, mantissa + 1, mantissa - 1}) {
      if (candidate <= 0) continue;
      const std::string decimal = written(candidate, exponent, v < 0);
      const NumberReading reading = readNumber(decimal);
      if (reading.status == NumberReading::Status::Number && reading.value == value && readDecimal(decimal) == value) {
        return decimal;
      }
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// Seeded single values of every magnitude and sign, every other one drawn
// from 1 to 90 where the menu's launch values lie, as the printf search
// wrote them.
TEST(ShortestDecimal, ASeededSweepGivesThePrintfSearchsText) {
#ifndef BOOMERANG_SHORTEST_SWEEP
#define BOOMERANG_SHORTEST_SWEEP 40000
#endif
  constexpr int kValues = BOOMERANG_SHORTEST_SWEEP;
  std::mt19937 random(42);
  for (int i = 0; i < kValues; ++i) {
    std::uint32_t bits = random();
    if (i % 2 == 0) bits = 0x3f800000 + bits % (0x42b40000 - 0x3f800000);  // 1 to 90
    if ((bits & 0x7f800000U) == 0x7f800000U) continue;  // no infinities or NaNs among the singles
    const Single value(fromBits(bits));
    ASSERT_EQ(shortestMenuDecimal(value), printfShortest(value)) << std::hexfloat << value.toDouble();
  }
}

}  // namespace
}  // namespace boomerang
