// Key scripts from a file or standard input, read with a bound: a folder, a
// device or an endless stream is refused at once instead of being read until
// memory runs out.
#pragma once

#include <cstddef>
#include <string>

namespace boomerang {

inline constexpr std::size_t kMaxKeyScriptBytes = 16 * 1024 * 1024;

// Reads the script in `path`, which must be a readable regular file of at
// most kMaxKeyScriptBytes, or "-" for standard input (any kind of input, up
// to the same size). False with `error` set ("cannot read PATH: REASON", the
// path escaped) when it cannot.
bool readKeyScriptFile(const std::string& path, std::string& script, std::string& error);

}  // namespace boomerang
