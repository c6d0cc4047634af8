// Temporary file, then rename.
#include "tools/explore/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace boomerang {

PictureFile::~PictureFile() {
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool PictureFile::reserve(std::string& error) {
  std::string pattern = target_ + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a picture is as readable as any new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  temporary_ = name.data();
  return true;
}

bool PictureFile::commit(std::string& error) {
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace boomerang
