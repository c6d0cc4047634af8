// One frame of the study view at 1600 x 1200 with 8 throws: the scene built
// (projection, clipping, order, layout) and painted with cairo, as a drag
// redraws it; and each half alone.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "host/common/StudyPainter.h"
#include "study/StudyScene.h"

namespace boomerang {
namespace {

StudyThrows eightThrows() {
  StudyThrows throws;
  for (int i = 0; i < 8; ++i) {
    FlightParameters p;
    p.velocity = Single(24 + 3 * i);
    p.aim = Single(10 + i);
    p.layDown = Single(5 + 4 * i);
    throws.add(flyStudyFlight(p));
  }
  return throws;
}

SceneRequest request(const StudyThrows& throws) {
  SceneRequest r;  // 1600 x 1200
  r.camera = openingCamera(30, framedPoints(throws), r.width, r.height);
  r.time = 3.0;
  return r;
}

void BM_StudyFrame(benchmark::State& state) {
  const StudyThrows throws = eightThrows();
  SceneRequest r = request(throws);
  RgbImage image;
  std::string error;
  for (auto _ : state) {
    orbit(r.camera, 0.5, 0);  // a drag turns the view a little each frame
    const DrawList list = buildStudyScene(throws, r);
    if (!paintDrawListImage(list, image, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(image.pixels.data());
  }
  releasePainterCaches();
}
BENCHMARK(BM_StudyFrame)->Unit(benchmark::kMillisecond);

// As a front-end paints it: on the surface it keeps, with no copy.
void BM_StudyFrameOnSurface(benchmark::State& state) {
  const StudyThrows throws = eightThrows();
  SceneRequest r = request(throws);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    orbit(r.camera, 0.5, 0);
    paintDrawList(cr, buildStudyScene(throws, r));
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  releasePainterCaches();
}
BENCHMARK(BM_StudyFrameOnSurface)->Unit(benchmark::kMillisecond);

void BM_StudySceneOnly(benchmark::State& state) {
  const StudyThrows throws = eightThrows();
  SceneRequest r = request(throws);
  for (auto _ : state) {
    orbit(r.camera, 0.5, 0);
    benchmark::DoNotOptimize(buildStudyScene(throws, r));
  }
}
BENCHMARK(BM_StudySceneOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boomerang
