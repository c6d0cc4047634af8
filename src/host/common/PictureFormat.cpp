/*
 * Compares a path's last four characters, lowercased, with the two known endings, without opening
 * the file.
 */
#include "host/common/PictureFormat.h"

#include <cctype>
#include <string>

namespace boomerang {

std::optional<PictureFormat> pictureFormatOf(std::string_view path) {
  if (path.size() < 4) return std::nullopt;
  std::string ending(path.substr(path.size() - 4));
  // std::tolower needs a non-negative value, hence the cast.
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ending == ".png") return PictureFormat::Png;
  if (ending == ".svg") return PictureFormat::Svg;
  return std::nullopt;
}

}  // namespace boomerang
