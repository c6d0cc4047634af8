// A picture file named on the command line: looked at before the sweep, so
// that a place where it cannot be written is refused before a long run, and
// written at the end through the program's safe-file writer (a regular file
// replaced whole and keeping its permissions, a link's file updated, a pipe
// or a device written into).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace boomerang {

// False, with "cannot write PATH: REASON", when the picture could not be
// written at `path`.
bool pictureWritable(const std::string& path, std::string& error);

// False, with "cannot draw PATH: REASON", when the pictures' drawing cannot
// be loaded (its module missing, broken or from another build).
bool pictureDrawable(const std::string& path, std::string& error);

// Writes what `draw` puts into the open file; false with the same kind of
// line when it could not.
bool writePicture(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& draw,
                  std::string& error);

}  // namespace boomerang
