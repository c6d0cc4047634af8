// Output files written safely. A regular file (or a new one) is written to a
// temporary file beside it, created exclusively under a unique name, and
// renamed over it only when every byte has been written and flushed: a
// failed write removes the temporary file and leaves the path exactly as it
// was. A path that is something else (a device such as /dev/null, a named
// pipe) is written in place and never removed or replaced.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace boomerang {

// Writes what `write` puts into the open file, which returns false with
// `error` set when it fails. False with `error` set ("cannot write PATH:
// REASON") when the file cannot be written.
bool writeFileSafely(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write,
                     std::string& error);

bool writeTextFileSafely(const std::string& path, std::string_view text, std::string& error);

// Whether writeFileSafely could write `path`, found without writing
// anything: 0, or the errno that says why not (ENOENT for a missing folder,
// EISDIR for a folder, EACCES, ENOTDIR, ...).
int whyNotWritable(const std::string& path);

// Whether `path` is a folder that files can be created in: 0 or an errno.
int whyNotWritableFolder(const std::string& path);

}  // namespace boomerang
