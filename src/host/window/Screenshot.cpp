// Screenshots: numbered, exclusive file creation.
#include "host/window/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"
#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

// How many taken names to step over before giving up.
constexpr int kMaxAttempts = 100000;

}  // namespace

std::string screenshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "boomerang-%03d.png", number);
  return name;
}

std::string saveScreenshot(const RgbImage& screen, const std::string& dir, int& number, std::string& error) {
  const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt, ++number) {
    const std::string path = (folder / screenshotName(number)).string();
    // "x": create the file or fail if it exists, so that no file is ever overwritten.
    // The reserved name is then replaced by the finished picture, renamed
    // into place; a failed write removes the reservation again.
    std::FILE* reserved = std::fopen(path.c_str(), "wbx");
    if (reserved == nullptr) {
      if (errno == EEXIST) continue;
      error = "cannot save a screenshot in " + escapeControls(folder.string()) + ": " + std::strerror(errno);
      return {};
    }
    std::fclose(reserved);
    if (!writePng(path, displayPicture(screen), error)) {
      std::remove(path.c_str());
      error = "cannot save a screenshot: " + error;
      return {};
    }
    ++number;
    return path;
  }
  error = "cannot save a screenshot in " + escapeControls(folder.string()) + ": no free file name";
  return {};
}

}  // namespace boomerang
