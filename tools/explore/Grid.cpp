// Throws of the grid by number.
#include "tools/explore/Grid.h"

#include "host/common/LaunchValue.h"

namespace boomerang {

FlightParameters Grid::at(std::uint64_t index) const {
  FlightParameters parameters;
  const std::array<std::size_t, 4> where = position(index);
  for (std::size_t i = 0; i < 4; ++i) parameters.*kThrowValues[i].member = axes[i][where[i]];
  return parameters;
}

std::string Grid::countText() const {
  // Decimal digits, least significant first, multiplied by each axis size in turn.
  std::vector<std::uint64_t> digits = {1};
  for (const auto& axis : axes) {
    std::uint64_t carry = 0;
    for (std::uint64_t& d : digits) {
      const std::uint64_t product = d * axis.size() + carry;  // an axis has far fewer than 2^60 values
      d = product % 10;
      carry = product / 10;
    }
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
  }
  while (digits.size() > 1 && digits.back() == 0) digits.pop_back();
  std::string text;
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) text += static_cast<char>('0' + *d);
  return text;
}

}  // namespace boomerang
