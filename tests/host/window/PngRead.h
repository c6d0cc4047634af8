// Reads a PNG file back into RGB pixels, for checking the screenshots.
#pragma once

#include <png.h>

#include <optional>
#include <string>
#include <vector>

#include "console/Display.h"

namespace boomerang::testing {

// Holds a decoded picture row after row, so pixel (x, y) lies at y * width + x; readPng sizes and
// fills it, or returns nothing if either libpng step fails.
struct PngPicture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<PngPicture> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  PngPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // libpng writes three bytes a pixel straight into the vector, so Rgb must be exactly that size;
  // stride 0 means rows without padding.
  if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace boomerang::testing
