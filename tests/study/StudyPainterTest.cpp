// The study view's cairo painter: a small fixture list against its golden
// picture, and the default throw's scene at full size: anti-aliased, the
// path where the list says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <variant>

#include "host/common/PngFile.h"
#include "host/common/StudyPainter.h"
#include "study/StudyScene.h"

namespace boomerang {
namespace {

// Lines with a colour scale and with one colour, translucent shapes, no text
// (whose pixels are the installed font's).
DrawList fixture() {
  DrawList list;
  list.width = 96;
  list.height = 64;
  list.background = {0.98, 0.98, 0.97, 1};
  list.items.push_back(Polyline{DrawKind::Grid, {{0, 32}, {96, 32}}, {{0.8, 0.8, 0.78, 1}}, 1, -1});
  list.items.push_back(Polyline{DrawKind::Shadow, {{8, 56}, {40, 50}, {88, 58}}, {{0.3, 0.3, 0.3, 0.3}}, 3, 0});
  list.items.push_back(Polyline{DrawKind::Path,
                                {{8, 56}, {30, 12}, {60, 8}, {88, 40}},
                                {{0.17, 0.2, 0.62, 1}, {0.1, 0.55, 0.7, 1}, {0.95, 0.45, 0.1, 1}, {0.55, 0.75, 0.25, 1}},
                                2.5,
                                0});
  list.items.push_back(FilledShape{DrawKind::Highest, {{60, 2}, {65, 8}, {60, 14}, {55, 8}}, {0.1, 0.1, 0.1, 1}, 0});
  list.items.push_back(FilledShape{DrawKind::Legend, {{4, 4}, {40, 4}, {40, 20}, {4, 20}}, {1, 0, 0, 0.4}, -1});
  return list;
}

TEST(StudyPainterTest, PaintsTheFixtureAsItsGoldenPicture) {
  RgbImage image;
  std::string error;
  ASSERT_TRUE(paintDrawListImage(fixture(), image, error)) << error;
  const std::string golden = std::string(BOOMERANG_TEST_DATA) + "/painter-fixture.png";
  const char* update = std::getenv("BOOMERANG_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(writePng(golden, image, error)) << error;
  }
  RgbImage expected;
  ASSERT_TRUE(readPng(golden, expected, error)) << error;
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  int differing = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) differing += image.pixels[i] == expected.pixels[i] ? 0 : 1;
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

TEST(StudyPainterTest, TheDefaultThrowAntiAliasedWhereTheListSays) {
  StudyThrows throws;
  throws.add(flyStudyFlight(FlightParameters{}));
  SceneRequest request;  // 1600 x 1200
  request.camera = openingCamera(30, framedPoints(throws), request.width, request.height);
  const DrawList list = buildStudyScene(throws, request);
  RgbImage image;
  std::string error;
  ASSERT_TRUE(paintDrawListImage(list, image, error)) << error;
  ASSERT_EQ(image.width, 1600);
  ASSERT_EQ(image.height, 1200);
  std::set<std::uint32_t> colours;
  for (const Rgb& p : image.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
  EXPECT_GT(colours.size(), 64U);
  const Rgb background = image.at(image.width - 1, image.height / 2);
  int onPath = 0, points = 0;
  for (const DrawItem& item : list.items) {
    const auto* line = std::get_if<Polyline>(&item);
    if (line == nullptr || line->kind != DrawKind::Path) continue;
    for (const ViewPoint& v : line->points) {
      ++points;
      const Rgb p = image.at(static_cast<int>(v.x), static_cast<int>(v.y));
      onPath += p == background ? 0 : 1;
    }
  }
  EXPECT_GT(points, 70);
  EXPECT_EQ(onPath, points);
  if (const char* keep = std::getenv("BOOMERANG_STUDY_KEEP_PICTURE")) writePng(keep, image, error);
  releasePainterCaches();
}

}  // namespace
}  // namespace boomerang
