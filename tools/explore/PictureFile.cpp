// The upfront look and the safe write of a picture.
#include "tools/explore/PictureFile.h"

#include <cstring>

#include "host/common/SafeFile.h"
#include "host/common/TextEscape.h"
#include "tools/explore/Drawing.h"

namespace boomerang {

// Checks ahead of a run that a picture's path can be written and that drawing is available, then
// writes the file at the end, with false and a message on failure.
bool pictureWritable(const std::string& path, std::string& error) {
  const int reason = whyNotWritable(path);
  if (reason == 0) return true;
  error = "cannot write " + escapeControls(path) + ": " + std::strerror(reason);
  return false;
}

bool pictureDrawable(const std::string& path, std::string& error) {
  // Kept apart from `error`, which changes only on failure and then names the path before this
  // reason.
  std::string why;
  if (pictureDrawingReady(why)) return true;
  error = "cannot draw " + escapeControls(path) + ": " + why;
  return false;
}

bool writePicture(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& draw,
                  std::string& error) {
  return writeFileSafely(path, draw, error);
}

}  // namespace boomerang
