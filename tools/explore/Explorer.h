// The explorer's runs: a sweep of the grid (all rows, or the best throws,
// refined or not, with a map and a plot when asked), or the plot of named
// throws. Each returns the exit status.
#pragma once

#include "tools/explore/ExploreOptions.h"

namespace boomerang {

int runExplorer(const ExploreOptions& options);

}  // namespace boomerang
