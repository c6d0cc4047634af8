// The grid of throws: every combination of the four launch values, velocity
// outermost and lay down innermost, numbered in that nested order.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "flight/FlightParameters.h"

namespace boomerang {

struct Grid {
  // In the order velocity, aim, tilt, lay down.
  std::array<std::vector<Single>, 4> axes;

  // The number of throws; the largest 64-bit number for a grid of that many
  // or more (four ranges of 65,536 values make 2^64 throws), so that a limit
  // below it is never passed by a count that wrapped around.
  std::uint64_t size() const {
    std::uint64_t n = 1;
    for (const auto& axis : axes) {
      if (axis.empty()) return 0;
      if (n > std::numeric_limits<std::uint64_t>::max() / axis.size()) return std::numeric_limits<std::uint64_t>::max();
      n *= axis.size();
    }
    return n;
  }

  // The exact number of throws in decimal, however large.
  std::string countText() const;

  // The position of throw `index` along each axis.
  std::array<std::size_t, 4> position(std::uint64_t index) const {
    std::array<std::size_t, 4> at{};
    for (std::size_t i = 4; i-- > 0;) {
      at[i] = static_cast<std::size_t>(index % axes[i].size());
      index /= axes[i].size();
    }
    return at;
  }

  FlightParameters at(std::uint64_t index) const;

  // The distinct values of one axis, smallest first. A launch value varies
  // when its range holds more than one distinct value once each is rounded
  // to single precision: 32:32.000001:0.0000001 is 11 throws of velocity 32,
  // and it does not vary. The maps, their limits and the first steps of
  // --refine all go by the distinct values, so that rows read back, which
  // only bring the values, give what the grid gives.
  std::vector<Single> distinctValues(std::size_t axis) const;
  std::size_t distinctCount(std::size_t axis) const;
  // The axes that vary, in order.
  std::vector<std::size_t> varyingAxes() const;

  // Names the grid by its values (not by how its ranges were written): 16
  // hexadecimal digits, the same for every grid of the same values in the
  // same order, as the shard line of --shard gives it.
  std::string fingerprint() const;
};

}  // namespace boomerang
