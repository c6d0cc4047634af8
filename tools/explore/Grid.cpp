// Throws of the grid by number.
#include "tools/explore/Grid.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "flight/LaunchValues.h"

namespace boomerang {

FlightParameters Grid::at(std::uint64_t index) const {
  FlightParameters parameters;
  const std::array<std::size_t, 4> where = position(index);
  for (std::size_t i = 0; i < 4; ++i) parameters.*kThrowValues[i].member = axes[i][where[i]];
  return parameters;
}

std::vector<Single> Grid::distinctValues(std::size_t axis) const {
  std::vector<Single> values = axes[axis];
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

std::size_t Grid::distinctCount(std::size_t axis) const {
  const std::vector<Single>& values = axes[axis];
  if (values.size() < 2) return values.size();
  // The ranges' values never decrease, so the distinct ones are the changes.
  if (std::is_sorted(values.begin(), values.end())) {
    std::size_t count = 1;
    for (std::size_t i = 1; i < values.size(); ++i) count += values[i - 1] == values[i] ? 0 : 1;
    return count;
  }
  return distinctValues(axis).size();
}

std::vector<std::size_t> Grid::varyingAxes() const {
  std::vector<std::size_t> varying;
  for (std::size_t i = 0; i < 4; ++i) {
    if (distinctCount(i) > 1) varying.push_back(i);
  }
  return varying;
}

std::string Grid::fingerprint() const {
  // FNV-1a over each axis's size and the bits of its values.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto mix = [&hash](std::uint64_t word) {
    for (int b = 0; b < 8; ++b) {
      hash ^= (word >> (8 * b)) & 0xff;
      hash *= 0x100000001b3ULL;
    }
  };
  for (const auto& axis : axes) {
    mix(axis.size());
    for (const Single value : axis) mix(std::bit_cast<std::uint64_t>(value.toDouble() + 0.0));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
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
