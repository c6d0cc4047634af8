// RGB pictures to and from PNG files (8 bits per channel, no alpha).
#pragma once

#include <cstdio>
#include <string>

#include "host/common/RgbImage.h"

namespace boomerang {

// Both return false with a message in `error` when the file cannot be
// written or read, or is no PNG; neither ever ends the process. The file is
// written as writeFileSafely writes it: a failure leaves `path` as it was.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);
// The same PNG into an open stream (standard output); false with the
// encoder's or the stream's complaint in `error`.
bool writePng(std::FILE* file, const RgbImage& image, std::string& error);
// Any PNG that libpng reads, converted to 8-bit RGB.
bool readPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace boomerang
