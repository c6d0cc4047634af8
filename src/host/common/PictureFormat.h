// A picture file's format by its name's ending, in any case: ".png" or
// ".svg". The explorer's maps and plots and the study view read it alike.
#pragma once

#include <optional>
#include <string_view>

namespace boomerang {

enum class PictureFormat { Png, Svg };

std::optional<PictureFormat> pictureFormatOf(std::string_view path);

}  // namespace boomerang
