// The launch values of a link, read by the command line's rules and written
// back in the shortest decimal that reads as the same single value; the
// explorer's links read back as the throws they were printed for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/common/LaunchValue.h"
#include "host/web/LinkValues.h"
#include "tools/explore/ThrowLink.h"

namespace boomerang {
namespace {

Single read(const std::string& text) { return *readDecimal(text); }

TEST(LinkValues, ALinkOfTheMenuReadsBackAsTheMenu) {
  const Single values[] = {read("28.5"), read("0.333333333"), read("10"), read("1e-30"), read("90")};
  const std::string link = linkFromValues(values);
  EXPECT_EQ(link, "velocity=28.5&aim=0.33333334&tilt=10&lay-down=1e-30&view-angle=90");
  std::string error;
  const auto back = valuesFromLink(link, FlightParameters{}, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->velocity.toDouble(), values[0].toDouble());
  EXPECT_EQ(back->aim.toDouble(), values[1].toDouble());
  EXPECT_EQ(back->layDown.toDouble(), values[3].toDouble());
  EXPECT_EQ(back->viewAngle.toDouble(), values[4].toDouble());
}

// A link printed by the explorer's --link opens the page on the very values of
// its throw: exponent forms, the smallest values, and the name lay-down.
TEST(LinkValues, AnExplorerLinkReadsBackAsItsThrow) {
  std::vector<FlightParameters> throws;
  const struct {
    const char *velocity, *aim, *tilt, *layDown;
  } typed[] = {
      {"32", "15", "10", "7"},
      {"28.5", "0.333333333", "1e-30", "4.7683716e-6"},
      {"49.999996", "0.00001", "2.938736e-39", "1e-38"},
      {"0.1", "44.999996", "0.99999994", "1.17549435e-38"},
  };
  for (const auto& t : typed) {
    FlightParameters p;
    p.velocity = read(t.velocity);
    p.aim = read(t.aim);
    p.tilt = read(t.tilt);
    p.layDown = read(t.layDown);
    throws.push_back(p);
  }
  // Lay-downs from the smallest value, 2^-128, up past 1 in uneven steps;
  // aims with all 24 bits of their significand used.
  for (double d = 0x1p-128; d < 2; d = d * 3.1 + 0x1p-140) {
    FlightParameters p;
    p.layDown = Single::fromDouble(d);
    p.aim = Single::fromDouble(1 + d - std::floor(d));
    throws.push_back(p);
  }
  const std::string base = "https://example.org/boomerang.html";
  FlightParameters defaults;
  defaults.viewAngle = read("33");
  for (const FlightParameters& p : throws) {
    const std::string link = throwLink(base, p);
    ASSERT_EQ(link.compare(0, base.size() + 1, base + "#"), 0) << link;
    std::string error;
    const auto back = valuesFromLink(std::string_view(link).substr(base.size() + 1), defaults, error);
    ASSERT_TRUE(back) << link << ": " << error;
    EXPECT_EQ(back->velocity, p.velocity) << link;
    EXPECT_EQ(back->aim, p.aim) << link;
    EXPECT_EQ(back->tilt, p.tilt) << link;
    EXPECT_EQ(back->layDown, p.layDown) << link;
    EXPECT_EQ(back->viewAngle, defaults.viewAngle) << link;  // a throw's link leaves the view alone
  }
  EXPECT_EQ(throwLink(base, throws[1]),
            base + "#velocity=28.5&aim=0.33333334&tilt=1e-30&lay-down=4.7683716e-6");
}

TEST(LinkValues, TakesAnySubsetAndRefusesABadPartWhole) {
  std::string error;
  const auto some = valuesFromLink("aim=20&&speed=instant&velocity=28.5&speed=paced", FlightParameters{}, error);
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
      {"pace=3", "\"pace\" is no launch value, expected velocity, aim, tilt, lay-down or view-angle"},
      {"aim=20&speed=fast", "speed: \"fast\" is no plot speed, expected paced or instant"},
      {"speed", "speed: \"\" is no plot speed, expected paced or instant"},
      {"speed=Instant", "speed: \"Instant\" is no plot speed, expected paced or instant"},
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
