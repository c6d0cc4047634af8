// Throws of the grid by number.
#include "tools/explore/Grid.h"

#include "flight/LaunchValues.h"

namespace boomerang {

FlightParameters Grid::at(std::uint64_t index) const {
  FlightParameters parameters;
  const std::array<std::size_t, 4> where = position(index);
  for (std::size_t i = 0; i < 4; ++i) parameters.*kThrowValues[i].member = axes[i][where[i]];
  return parameters;
}

}  // namespace boomerang
