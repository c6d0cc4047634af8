// The 4:3 rectangle and the sharp scaling of pictures on the CPU, for the
// pictures that are saved; the window does the same on its renderer.
#include "host/common/PictureScale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace boomerang {

namespace {

// How much of each source pixel an output pixel covers along one axis, in
// units of 1/outputSize of a source pixel: output pixel o spans
// [o * sourceSize, (o + 1) * sourceSize) and source pixel s spans
// [s * outputSize, (s + 1) * outputSize). The weights of one output pixel
// add up to sourceSize.
struct Tap {
  int source;
  std::uint32_t weight;
};

std::vector<std::vector<Tap>> areaTaps(int sourceSize, int outputSize) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outputSize));
  const long long s = sourceSize, n = outputSize;
  for (long long o = 0; o < n; ++o) {
    const long long from = o * s, to = (o + 1) * s;
    for (long long i = from / n; i < s && i * n < to; ++i) {
      const long long overlap = std::min(to, (i + 1) * n) - std::max(from, i * n);
      if (overlap > 0) {
        taps[static_cast<std::size_t>(o)].push_back({static_cast<int>(i), static_cast<std::uint32_t>(overlap)});
      }
    }
  }
  return taps;
}

}  // namespace

PictureRect fourByThreeRect(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  const int height = std::min(areaHeight, areaWidth * 3 / 4);
  const int width = std::min(areaWidth, (height * 4 + 1) / 3);
  if (width <= 0 || height <= 0) return {};
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

int preScaleFactor(int source, int target) { return source <= 0 ? 1 : std::max(1, target / source); }

RgbImage sharpScale(const RgbImage& source, int width, int height) {
  RgbImage out;
  if (width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (source.width <= 0 || source.height <= 0) return out;
  const auto columns = areaTaps(source.width, width);
  const auto rows = areaTaps(source.height, height);

  // Columns first, as sums weighted by source.width; then rows, weighted by
  // source.height. Pixel repetition first would change nothing: to cover a
  // repeated pixel is to cover the pixel.
  std::vector<std::uint32_t> across(static_cast<std::size_t>(width) * static_cast<std::size_t>(source.height) * 3);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t r = 0, g = 0, b = 0;
      for (const Tap& t : columns[static_cast<std::size_t>(x)]) {
        const Rgb& p = source.at(t.source, y);
        r += t.weight * p.r;
        g += t.weight * p.g;
        b += t.weight * p.b;
      }
      std::uint32_t* sum = &across[(static_cast<std::size_t>(y) * width + x) * 3];
      sum[0] = r;
      sum[1] = g;
      sum[2] = b;
    }
  }
  const std::uint64_t total = static_cast<std::uint64_t>(source.width) * static_cast<std::uint64_t>(source.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint64_t r = 0, g = 0, b = 0;
      for (const Tap& t : rows[static_cast<std::size_t>(y)]) {
        const std::uint32_t* sum = &across[(static_cast<std::size_t>(t.source) * width + x) * 3];
        r += std::uint64_t{t.weight} * sum[0];
        g += std::uint64_t{t.weight} * sum[1];
        b += std::uint64_t{t.weight} * sum[2];
      }
      const auto mean = [total](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + total / 2) / total); };
      out.at(x, y) = {mean(r), mean(g), mean(b)};
    }
  }
  return out;
}

RgbImage displayPicture(const RgbImage& screen) {
  return sharpScale(screen, kDisplayPictureWidth, kDisplayPictureHeight);
}

}  // namespace boomerang
