// A picture file named on the command line: a temporary file beside it is
// made at the start, so that an unwritable place is refused before a long
// sweep, and renamed over the target only once the picture is complete.
#pragma once

#include <string>

namespace boomerang {

class PictureFile {
 public:
  explicit PictureFile(std::string target) : target_(std::move(target)) {}
  ~PictureFile();  // removes the temporary file unless it was committed
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // False, with the reason, when no file can be made beside the target.
  bool reserve(std::string& error);
  const std::string& temporaryPath() const { return temporary_; }
  const std::string& target() const { return target_; }
  bool commit(std::string& error);

 private:
  std::string target_;
  std::string temporary_;
};

}  // namespace boomerang
