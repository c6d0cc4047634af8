// The launch values of a link, read by the command line's rules and written
// back in the shortest decimal that reads as the same single value.
#include <gtest/gtest.h>

#include <string>

#include "host/common/LaunchValue.h"
#include "host/web/LinkValues.h"

namespace boomerang {
namespace {

Single read(const std::string& text) { return *readDecimal(text); }

TEST(LinkValues, WritesTheShortestDecimalThatReadsBackTheSame) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"32", "32"}, {"28.5", "28.5"}, {"0", "0"}, {"50", "50"}, {"0.1", "0.1"}, {"10", "10"},
      {"7.000001", "7.000001"},           // the last digit a single value holds
      {"0.333333333333", "0.33333334"},   // nine digits where eight would read as another value
      {"45.0000001", "45"},               // rounds to 45 when read
      {"1e-30", "1E-30"}, {"1e-38", "1E-38"},
      {"1.4e-45", "0"},  // below the smallest single
  };
  for (const auto& c : cases) {
    const std::string written = shortestDecimal(read(c.typed));
    EXPECT_EQ(written, c.written) << c.typed;
    EXPECT_EQ(read(written).toDouble(), read(c.typed).toDouble()) << c.typed;
  }
}

TEST(LinkValues, ALinkOfTheMenuReadsBackAsTheMenu) {
  const Single values[] = {read("28.5"), read("0.333333333"), read("10"), read("1e-30"), read("90")};
  const std::string link = linkFromValues(values);
  EXPECT_EQ(link, "velocity=28.5&aim=0.33333334&tilt=10&lay-down=1E-30&view-angle=90");
  std::string error;
  const auto back = valuesFromLink(link, FlightParameters{}, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->velocity.toDouble(), values[0].toDouble());
  EXPECT_EQ(back->aim.toDouble(), values[1].toDouble());
  EXPECT_EQ(back->layDown.toDouble(), values[3].toDouble());
  EXPECT_EQ(back->viewAngle.toDouble(), values[4].toDouble());
}

TEST(LinkValues, TakesAnySubsetAndRefusesABadPartWhole) {
  std::string error;
  const auto some = valuesFromLink("aim=20&&velocity=28.5", FlightParameters{}, error);
  ASSERT_TRUE(some) << error;
  EXPECT_EQ(some->aim.toDouble(), 20);
  EXPECT_EQ(some->velocity.toDouble(), 28.5);
  EXPECT_EQ(some->tilt.toDouble(), FlightParameters{}.tilt.toDouble());

  const struct {
    const char* link;
    std::string error;
  } bad[] = {
      {"velocity=50.5", "velocity: 50.5 is out of range, expected a number from 0 to 50"},
      {"aim=20&tilt=x", "tilt: \"x\" is not a number, expected a number from 0 to 45"},
      {"lay-down", "lay-down: \"\" is not a number, expected a number from 0 to 50"},
      {"speed=3", "\"speed\" is no launch value, expected velocity, aim, tilt, lay-down or view-angle"},
      {"--aim=3", "\"--aim\" is no launch value, expected velocity, aim, tilt, lay-down or view-angle"},
      {"aim=\x1b[2J", "aim: \"\\x1b[2J\" is not a number, expected a number from 0 to 45"},
  };
  for (const auto& c : bad) {
    error.clear();
    EXPECT_FALSE(valuesFromLink(c.link, FlightParameters{}, error)) << c.link;
    EXPECT_EQ(error, c.error) << c.link;
  }
  // A long value is cut, so that the notice stays one line.
  EXPECT_FALSE(valuesFromLink("aim=" + std::string(5000, '9'), FlightParameters{}, error));
  EXPECT_LE(error.size(), 200u);
}

}  // namespace
}  // namespace boomerang
