// Flies a grid on several threads and hands the results over in grid order,
// chunk by chunk, through a window of a few chunks per thread: memory stays
// the same whatever the size of the grid, and the order never depends on the
// number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "tools/explore/Grid.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {

struct SweepChunk {
  std::uint64_t first = 0;                // the grid number of the first throw
  std::vector<ThrowSummary> summaries;  // one per throw
  std::string rows;                       // the formatted rows, when asked for
  bool complete = false;
};

struct SweepSettings {
  int jobs = 1;
  std::optional<RowFormat> rows;  // format the rows on the worker threads
  bool keepSummaries = true;
};

enum class SweepEnd { Finished, Interrupted, Stopped };

// `take` gets every chunk in order and returns false to stop the sweep;
// `progress` is called now and then with the number of throws done.
SweepEnd sweepGrid(const Grid& grid, const SweepSettings& settings,
                   const std::function<bool(const SweepChunk&)>& take,
                   const std::function<void(std::uint64_t)>& progress);

}  // namespace boomerang
