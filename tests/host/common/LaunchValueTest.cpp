// Decimal text read into launch values: rounded once to the nearest single
// value, as the menu's number entry rounds what it reads exactly.
#include "host/common/LaunchValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/NumberReader.h"

namespace boomerang {
namespace {

TEST(LaunchValueTest, DecimalsAreRoundedOnceToTheNearestSingleValue) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"32", 32},
      {"0.1", static_cast<double>(0.1F)},
      {"-0", 0},
      {"1e-401", 0},
      {"-1e-50", 0},
      {"0." + std::string(5000, '3'), static_cast<double>(1.0F / 3.0F)},
      // Halfway between 1 and the next value: ties to even, and a digit
      // beyond the halfway point far down the fraction rounds up.
      {"1.000000059604644775390625", 1},
      {"1.000000059604644775390625" + std::string(3000, '0') + "1", 1 + 0x1p-23},
      {"1.000000178813934326171875", 1 + 0x1p-22},  // halfway above an odd one: up to even
      // Below the host float's normal range, near the halfway points: the
      // smallest value 2^-128 and half of it, and three decimals whose
      // nearest double is a halfway point they are not.
      {"2.938735877055718769921841343055614194546663891930218803771879265696043148636817932128906250e-39",
       0x1p-128},
      {"1.469367938527859e-39", 0},
      {"1.11612136992130662e-38", 0x1.e623b2p-127},
      {"1.03398271900659671e-38", 0x1.c25ceep-127},
      {"1.09646241363544733e-38", 0x1.dd93a6p-127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::optional<Single> read = readDecimal(c.text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toDouble(), c.expected) << std::hexfloat << read->toDouble();
    // The menu reads at most 18 digits; where they suffice it agrees.
    if (c.text.size() <= 24 && c.text.find_first_of("123456789") != std::string::npos) {
      EXPECT_EQ(readNumber(c.text).value, *read);
    }
  }
  EXPECT_EQ(readDecimal("2e38"), std::nullopt);  // beyond the largest value
  EXPECT_EQ(readDecimal("1e99999999999"), std::nullopt);
}

TEST(LaunchValueTest, ValuesAreCheckedAgainstTheirRanges) {
  const LaunchValue& aim = *findLaunchValue("--aim");
  std::string error;
  EXPECT_EQ(readLaunchValue(aim, "45.000001", error), std::optional(Single(45)));  // rounds into the range
  EXPECT_EQ(readLaunchValue(aim, "-1e-60", error), std::optional(Single(0)));
  EXPECT_EQ(readLaunchValue(aim, "45.0001", error), std::nullopt);
  EXPECT_EQ(error, "--aim: 45.0001 is out of range, expected a number from 0 to 45");
  EXPECT_EQ(readLaunchValue(aim, "4 5", error), std::nullopt);
  EXPECT_EQ(error, "--aim: \"4 5\" is not a number, expected a number from 0 to 45");
  EXPECT_EQ(findLaunchValue("--view"), nullptr);
}

}  // namespace
}  // namespace boomerang
