// The drawing as the explorer calls it: the pictures module is loaded on the
// first picture, from the one place fixed relative to the explorer's own
// file (BOOMERANG_PICTURES_FOLDER, relative to the folder of /proc/self/exe).
// Neither the environment nor the current folder has a say in which code is
// loaded. The module stays loaded to the end of the process.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/common/TextEscape.h"
#include "tools/explore/PicturesModule.h"

namespace boomerang {

namespace {

struct LoadedPictures {
  HeatMapFunction heatMap = nullptr;
  ThrowPlotFunction throwPlot = nullptr;
  std::string error;  // why there are none
};

// The module's place: beside the explorer's real file, never through a link.
bool modulePath(std::string& path, std::string& error) {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) {
    error = std::string("the pictures module cannot be found: /proc/self/exe: ") +
            (length < 0 ? std::strerror(errno) : "no path");
    return false;
  }
  self.resize(static_cast<std::size_t>(length));
  // The real path has no links in it, so ".." can be taken away as written.
  path = (std::filesystem::path(self).parent_path() / BOOMERANG_PICTURES_FOLDER / kPicturesModuleName)
             .lexically_normal()
             .string();
  return true;
}

// dlerror's text, without the path that it starts with when it names one.
std::string loadReason(const std::string& path) {
  const char* reason = dlerror();
  std::string text = reason != nullptr ? reason : "unknown reason";
  if (text.rfind(path + ": ", 0) == 0) text.erase(0, path.size() + 2);
  return text;
}

LoadedPictures load() {
  LoadedPictures loaded;
  std::string path;
  if (!modulePath(path, loaded.error)) return loaded;
  const std::string shown = escapeControls(path);
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) {
    loaded.error = errno == ENOENT ? "the pictures module is missing: " + shown
                                   : "the pictures module " + shown + " cannot be read: " + std::strerror(errno);
    return loaded;
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    loaded.error = "the pictures module " + shown + " cannot be loaded: " + escapeControls(loadReason(path));
    return loaded;
  }
  const auto identity = reinterpret_cast<PicturesIdentityFunction>(dlsym(module, kPicturesIdentitySymbol));
  const std::string expected = picturesIdentity();
  const char* found = identity != nullptr ? identity() : nullptr;
  if (found == nullptr || expected != found) {
    const std::string theirs = found != nullptr ? quotedText(found, kShownPathLength) : std::string("of no known build");
    loaded.error = "the pictures module " + shown + " is from another build: it is " + theirs +
                   ", this explorer needs " + quotedText(expected, kShownPathLength);
    return loaded;
  }
  const auto heatMap = reinterpret_cast<HeatMapFunction>(dlsym(module, kHeatMapSymbol));
  const auto throwPlot = reinterpret_cast<ThrowPlotFunction>(dlsym(module, kThrowPlotSymbol));
  if (heatMap == nullptr || throwPlot == nullptr) {
    loaded.error = "the pictures module " + shown + " lacks " + (heatMap == nullptr ? kHeatMapSymbol : kThrowPlotSymbol);
    return loaded;
  }
  loaded.heatMap = heatMap;
  loaded.throwPlot = throwPlot;
  return loaded;
}

const LoadedPictures& pictures() {
  static const LoadedPictures loaded = load();
  return loaded;
}

// A drawing that cannot be made leaves errno clear, so that the writer
// reports `error` and not a stale system reason.
bool unavailable(std::string& error) {
  error = pictures().error;
  errno = 0;
  return false;
}

}  // namespace

bool pictureDrawingReady(std::string& error) {
  if (pictures().heatMap != nullptr) return true;
  error = pictures().error;
  return false;
}

bool drawHeatMap(const HeatMap& map, PictureFormat format, std::FILE* out, std::string& error) {
  if (pictures().heatMap == nullptr) return unavailable(error);
  return pictures().heatMap(&map, format, out, &error);
}

bool drawThrowPlot(const std::vector<PlottedThrow>& throws, PictureFormat format, std::FILE* out,
                   std::string& error) {
  if (pictures().throwPlot == nullptr) return unavailable(error);
  return pictures().throwPlot(&throws, format, out, &error);
}

}  // namespace boomerang
