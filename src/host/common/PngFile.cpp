// PNG files through libpng's simplified API, which reports its errors in the
// image structure instead of jumping out of the caller; written through a
// temporary file (SafeFile.h).
#include "host/common/PngFile.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "host/common/SafeFile.h"
#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

static_assert(sizeof(Rgb) == 3, "RGB pixels are handed to libpng as they lie");

// Refuses pictures whose pixels would not fit in memory: a damaged header
// must not make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

std::string libpngMessage(const png_image& image) {
  return image.message[0] != '\0' ? std::string(image.message) : std::string("unknown libpng error");
}

// libpng gets only a pointer to the pixels and reads width x height of them, so a short buffer
// would be read past its end. Each side is widened before multiplying, which keeps the product
// from overflowing int.
bool pictureSizeRight(const RgbImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

bool encodePng(std::FILE* file, const RgbImage& image, std::string& why) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows lie without gaps; a result of zero means failure.
  if (png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr) != 0) return true;
  why = libpngMessage(png);
  png_image_free(&png);
  return false;
}

}  // namespace

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
  if (!pictureSizeRight(image)) {
    error = "cannot write " + escapeControls(path) + ": the picture is empty or its size is wrong";
    return false;
  }
  return writeFileSafely(
      path, [&](std::FILE* file, std::string& why) { return encodePng(file, image, why); }, error);
}

bool writePng(std::FILE* file, const RgbImage& image, std::string& error) {
  if (!pictureSizeRight(image)) {
    error = "the picture is empty or its size is wrong";
    return false;
  }
  return encodePng(file, image, error);
}

bool readPng(const std::string& path, RgbImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = "cannot read " + escapeControls(path) + ": " + libpngMessage(png);
    png_image_free(&png);
    return false;
  }
  // Beginning the read has parsed only the header, so the size is checked before the pixel buffer
  // exists. At the limit, 16384 x 16384 pixels of 3 bytes take 768 MiB.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    error = "cannot read " + escapeControls(path) + ": a picture of " + std::to_string(png.width) + " x " +
            std::to_string(png.height) + " pixels is too large";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage read;
  read.width = static_cast<int>(png.width);
  read.height = static_cast<int>(png.height);
  read.pixels.resize(static_cast<std::size_t>(read.width) * static_cast<std::size_t>(read.height));
  // The format set above makes libpng convert to RGB here. With no background colour passed,
  // transparent pixels are blended onto what the buffer already holds, the values that resize gave
  // it.
  if (png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr) == 0) {
    error = "cannot read " + escapeControls(path) + ": " + libpngMessage(png);
    png_image_free(&png);
    return false;
  }
  // The caller's image changes only now, so a failed read leaves it as it was. A finished read has
  // already released libpng's state, hence no png_image_free.
  image = std::move(read);
  return true;
}

}  // namespace boomerang
