// The study view's cairo painter: a small fixture list against its golden
// picture, and the default throw's scene at full size: anti-aliased, the
// path where the list says.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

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
  // In a Polyline the width follows the colours and the throw's index comes last, -1 for an item
  // that belongs to no throw. One colour serves the whole line; the path instead has four, one for
  // each of its points. The legend's box comes last and covers the path's corner at (30, 12), so
  // its alpha of 0.4 has to blend with what is already painted.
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
  // Only the value 1 rewrites the picture. The test then goes on and reads the new file back, so
  // an updating run still checks that the PNG gives back the same pixels.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(writePng(golden, image, error)) << error;
  }
  RgbImage expected;
  ASSERT_TRUE(readPng(golden, expected, error)) << error;
  // The sizes are asserted first, because the loop below uses one index for both pictures.
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  // Counts the pixels that differ and reports once, instead of failing for each of them. No
  // difference is allowed, not even one level in one channel.
  int differing = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) differing += image.pixels[i] == expected.pixels[i] ? 0 : 1;
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

// The fixture and lines that try the painter's own rasteriser: a
// translucent line crossing itself, lines thinner than a pixel and wide ones,
// a segment of no length, a line running off the picture.
DrawList linesFixture() {
  DrawList list = fixture();
  // The first and third segments cross at (30, 25). At half opacity, painting each segment by
  // itself would darken the crossing, while a single stroke covers it once.
  list.items.push_back(Polyline{DrawKind::Shadow, {{10, 10}, {50, 40}, {10, 40}, {50, 10}}, {{0.1, 0.1, 0.5, 0.5}}, 4, 0});
  list.items.push_back(Polyline{DrawKind::Grid, {{70, -5}, {100, 70}}, {{0, 0, 0, 1}}, 0.6, -1});
  list.items.push_back(Polyline{DrawKind::Path, {{20, 20}, {20, 20}}, {{0, 0.5, 0, 1}}, 6, -1});
  list.items.push_back(Polyline{DrawKind::Path, {{70, 20}, {90, 20}, {90, 21}}, {{0.6, 0, 0, 1}}, 9, -1});
  list.items.push_back(Polyline{DrawKind::Path, {{-20, 60}, {40, 62}, {120, 30}}, {{0, 0.3, 0.3, 0.8}}, 2, -1});
  return list;
}

// The list painted on an image surface `scale` times its size with `setUp`
// applied to the context, straight (the painter's rasteriser) or through a
// recording surface replayed onto it (cairo's own stroker).
std::vector<std::uint32_t> painted(const DrawList& list, cairo_format_t format, int scale,
                                   const std::function<void(cairo_t*)>& setUp,
                                   const std::function<void(cairo_t*)>& finish, bool throughCairo) {
  cairo_surface_t* image = cairo_image_surface_create(format, list.width * scale, list.height * scale);
  cairo_t* cr = cairo_create(image);
  // The scale is set before setUp runs, so a move in setUp is in the list's units: translating by
  // (5, -3) at twice the size shifts the picture by 10 and -6 pixels.
  cairo_scale(cr, scale, scale);
  setUp(cr);
  if (throughCairo) {
    // The recording has no bounds, so parts of lines outside the picture are recorded too and are
    // cut only when it is replayed onto the image.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* rc = cairo_create(recording);
    paintDrawList(rc, list);
    cairo_destroy(rc);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    // The context's source keeps its own reference to the recording, so this gives up only the one
    // held here.
    cairo_surface_destroy(recording);
  } else {
    paintDrawList(cr, list);
  }
  // Runs before the context is destroyed, since a group pushed in setUp must be popped and painted
  // on the same context. Cases that need nothing here leave the function empty.
  if (finish) finish(cr);
  cairo_destroy(cr);
  // Cairo asks for a flush before the pixels are read directly, so that pending drawing reaches
  // the memory.
  cairo_surface_flush(image);
  std::vector<std::uint32_t> pixels;
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    // The stride is in bytes and may be more than four times the width, so it is applied to the
    // byte pointer before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) + y * stride);
    pixels.insert(pixels.end(), row, row + cairo_image_surface_get_width(image));
  }
  // The pixel memory belongs to the surface, which is why the rows were copied into the vector
  // first.
  cairo_surface_destroy(image);
  return pixels;
}

TEST(StudyPainterTest, LinesAsCairoStrokesThem) {
  struct Case {
    const char* name;
    cairo_format_t format;
    int scale;
    std::function<void(cairo_t*)> setUp;
    std::function<void(cairo_t*)> finish = nullptr;
  };
  // Each case changes the context in a way the painter's rasteriser has to follow: pixel format,
  // scale, offset, clip, or a group as the target. Both runs of a case get the same setUp and
  // finish, so the only difference between them is who strokes the lines.
  const std::vector<Case> cases = {
      {"plain", CAIRO_FORMAT_RGB24, 1, [](cairo_t*) {}},
      {"with alpha", CAIRO_FORMAT_ARGB32, 1, [](cairo_t*) {}},
      {"twice the size, moved", CAIRO_FORMAT_RGB24, 2, [](cairo_t* cr) { cairo_translate(cr, 5, -3); }},
      {"clipped", CAIRO_FORMAT_RGB24, 1,
       [](cairo_t* cr) {
         cairo_rectangle(cr, 12, 6, 50, 40);
         cairo_clip(cr);
       }},
      {"in a group, moved", CAIRO_FORMAT_RGB24, 1,
       [](cairo_t* cr) {
         cairo_translate(cr, -7, 4);
         cairo_rectangle(cr, 20, 10, 60, 50);
         cairo_clip(cr);
         // A pushed group draws to a surface of its own that covers the clip's extents, so its
         // origin is not the image's.
         cairo_push_group(cr);
       },
       [](cairo_t* cr) {
         cairo_pop_group_to_source(cr);
         cairo_paint(cr);
       }},
      {"turned (cairo strokes it)", CAIRO_FORMAT_RGB24, 1, [](cairo_t* cr) { cairo_rotate(cr, 0.1); }},
  };
  const DrawList list = linesFixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> ours = painted(list, c.format, c.scale, c.setUp, c.finish, false);
    const std::vector<std::uint32_t> cairos = painted(list, c.format, c.scale, c.setUp, c.finish, true);
    ASSERT_EQ(ours.size(), cairos.size());
    // Coverage from the distance to a line, against cairo's area sampling:
    // a level or two on the edges, a few pixels of the thinnest line more.
    int worst = 0, far = 0;
    long total = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      // The largest difference in any one channel stands for the pixel, so an error in one colour
      // is not averaged away by the others.
      int d = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // The channels are made signed before subtracting, as the difference of two unsigned
        // values would wrap round below zero.
        d = std::max(d, std::abs(static_cast<int>((ours[i] >> shift) & 0xff) - static_cast<int>((cairos[i] >> shift) & 0xff)));
        // The top byte of an RGB24 pixel is unused and its content is not defined, so the loop
        // stops after the third channel. With ARGB32 the alpha is compared as well.
        if (c.format == CAIRO_FORMAT_RGB24 && shift == 16) break;
      }
      worst = std::max(worst, d);
      total += d;
      far += d > 32 ? 1 : 0;
    }
    // Three bounds together: the mean difference stays under 2 levels of 255, fewer than one pixel
    // in a hundred is off by more than 32, and none by more than 80. At 96 x 64 there are 6144
    // pixels, so at most 60 may be far off.
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(ours.size()), 2.0);
    EXPECT_LT(far, static_cast<int>(ours.size()) / 100);
    EXPECT_LE(worst, 80);
  }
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
  // Packs the three channels into one number, so the set counts distinct colours. Smooth edges mix
  // line and background into many shades, which is why more than 64 are expected.
  for (const Rgb& p : image.pixels) colours.insert(p.r << 16 | p.g << 8 | p.b);
  EXPECT_GT(colours.size(), 64U);
  // Taken at the right edge, half way down, as the colour of a spot where nothing is drawn.
  const Rgb background = image.at(image.width - 1, image.height / 2);
  int onPath = 0, points = 0;
  for (const DrawItem& item : list.items) {
    const auto* line = std::get_if<Polyline>(&item);
    if (line == nullptr || line->kind != DrawKind::Path) continue;
    for (const ViewPoint& v : line->points) {
      ++points;
      // The cast cuts the point's coordinates to the pixel that contains it. This relies on the
      // opening camera having framed the whole throw, so that each point lies inside the picture.
      const Rgb p = image.at(static_cast<int>(v.x), static_cast<int>(v.y));
      onPath += p == background ? 0 : 1;
    }
  }
  EXPECT_GT(points, 70);
  // The count above 70 comes first, because a scene with no path would otherwise pass with 0 of 0.
  EXPECT_EQ(onPath, points);
  // Writes the picture to the path in the variable, for looking at. Whether that works does not
  // affect the test.
  if (const char* keep = std::getenv("BOOMERANG_STUDY_KEEP_PICTURE")) writePng(keep, image, error);
  releasePainterCaches();
}

}  // namespace
}  // namespace boomerang
