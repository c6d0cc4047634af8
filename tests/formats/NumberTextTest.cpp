// The number writers against printf, which wrote every figure before them:
// a seeded sweep over the doubles of every kind a row holds (random bit
// patterns, whose exponents reach the subnormals and the largest values;
// single values widened; whole numbers; the neighbours of powers of ten;
// decimal midpoints) must give printf's text to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/NumberText.h"

#ifndef BOOMERANG_NUMBER_SWEEP
#define BOOMERANG_NUMBER_SWEEP 10'000'000  // values in all, over every kind
#endif

namespace boomerang {
namespace {

std::string printfText(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string figureOf(double value) {
  std::string out;
  appendFigure(out, value);
  return out;
}

using Limits = std::numeric_limits<double>;

// The values no sweep may miss.
const std::vector<double>& specialValues() {
  static const std::vector<double> values = [] {
    std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.0, 7.4, 9.99999999, 9.999999995, 999999999.5,
                             1000000005.0, 1000000015.0, 123456789.0, 1234567895.0, 0.000123456785,
                             Limits::denorm_min(), -Limits::denorm_min(), Limits::min(), Limits::max(),
                             -Limits::max(), Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
                             -Limits::quiet_NaN(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                             0x1p53, 0x1p53 + 2, 0x1p63, 1e-5, 0.0001, 1e9, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23};
    // Every power of ten that a double holds and its nearest neighbours.
    for (int p = -324; p <= 308; ++p) {
      double x = std::pow(10.0, p);
      for (int i = 0; i < 3; ++i) x = std::nextafter(x, 0.0);
      for (int i = 0; i < 7; ++i, x = std::nextafter(x, Limits::infinity())) {
        v.push_back(x);
        v.push_back(-x);
      }
    }
    return v;
  }();
  return values;
}

// The i-th value of the sweep's kind `kind`.
double sweepValue(std::mt19937_64& random, int kind) {
  switch (kind) {
    case 0:  // any bit pattern: every exponent, subnormals, infinities, NaNs
      return std::bit_cast<double>(random());
    case 1:  // a single value widened, as the launch values and the trace's fields
      return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    case 2: {  // whole numbers of every length, some exactly at a 9-digit midpoint
      const int digits = static_cast<int>(random() % 18) + 1;
      auto whole = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
      if (digits > 9 && random() % 2 == 0) whole = whole / 10 * 10 + 5;
      return static_cast<double>(random() % 2 == 0 ? whole : -whole);
    }
    case 3: {  // near a power of ten, a few units in the last place away
      double x = std::pow(10.0, static_cast<int>(random() % 633) - 324);
      const int steps = static_cast<int>(random() % 9) - 4;
      for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps < 0 ? 0.0 : Limits::infinity());
      return x;
    }
    default: {  // figures of a flight: metres and seconds, as a summary has them
      std::uniform_real_distribution<double> spread(-200.0, 1000.0);
      return spread(random) * std::pow(2.0, static_cast<int>(random() % 40) - 20);
    }
  }
}

TEST(NumberTextTest, SpecialValuesAreWrittenAsPrintfWritesThem) {
  for (const double value : specialValues()) {
    ASSERT_EQ(figureOf(value), printfText("%.9g", value)) << std::hexfloat << value;
    ASSERT_EQ(figureText(value), printfText("%.9g", value)) << std::hexfloat << value;
  }
}

TEST(NumberTextTest, ASeededSweepOfEveryKindIsWrittenAsPrintfWritesIt) {
  constexpr int kKinds = 5;
  const unsigned threads = std::max(1U, std::min(8U, std::thread::hardware_concurrency()));
  const std::uint64_t perThread = BOOMERANG_NUMBER_SWEEP / threads + 1;
  std::vector<std::string> faults(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::mt19937_64 random(0x5eed0000 + t);
      std::string row;
      for (std::uint64_t i = 0; i < perThread && faults[t].empty(); ++i) {
        const double value = sweepValue(random, static_cast<int>(i % kKinds));
        // As the rows append them: one after another into one buffer.
        row.clear();
        appendFigure(row, value);
        row += ',';
        appendFigure(row, -value);
        std::string expected = printfText("%.9g", value);
        expected += ',';
        expected += printfText("%.9g", -value);
        if (row != expected) faults[t] = expected + " written as " + row;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

TEST(NumberTextTest, WholeNumbersAndTheirEnds) {
  for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{74}, std::int64_t{10000},
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()}) {
    std::string out = "x";
    appendWhole(out, value);
    std::string expected = "x";
    expected += std::to_string(value);
    EXPECT_EQ(out, expected);
  }
}

TEST(NumberTextTest, PrintedValueIsTheFigureReadBack) {
  std::mt19937_64 random(29);
  for (int i = 0; i < 100000; ++i) {
    const double value = sweepValue(random, i % 5);
    if (!std::isfinite(value)) continue;
    const double expected = std::strtod(printfText("%.9g", value).c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(printedValue(value)), std::bit_cast<std::uint64_t>(expected))
        << std::hexfloat << value;
  }
  EXPECT_TRUE(std::isinf(printedValue(Limits::infinity())));
}

TEST(NumberTextTest, ShortestReadsBackAndIsNoLongerThanPrintfsShortest) {
  std::mt19937_64 random(31);
  for (int i = 0; i < 50000; ++i) {
    const double value = sweepValue(random, i % 5);
    char text[kNumberRoom];
    const std::string out(text, writeShortest(text, value));
    if (std::isnan(value)) {
      EXPECT_NE(out.find("nan"), std::string::npos);
      continue;
    }
    if (std::isinf(value)) {
      EXPECT_EQ(out, value > 0 ? "inf" : "-inf");
      continue;
    }
    ASSERT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    // No longer than the shortest %.Ng that reads back.
    int digits = 1;
    std::string g;
    while (std::strtod((g = printfText(("%." + std::to_string(digits) + "g").c_str(), value)).c_str(), nullptr) !=
           value) {
      ++digits;
    }
    ASSERT_LE(out.size(), g.size()) << std::hexfloat << value << " " << out << " " << g;
  }
}

}  // namespace
}  // namespace boomerang
