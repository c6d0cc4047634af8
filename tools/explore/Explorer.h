// The explorer's runs. A run gathers its throws, flown (the grid, or a slice
// of it) or read back (rows as the explorer printed them, or as columns),
// into one collected result: the best throws kept, the map's cells, the
// counts and the search's first steps, every row passed on in order as it
// comes. One stage then ranks, refines, prints and draws from that result.
// The plot of named throws (--throw) is a run of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/explore/Columns.h"
#include "tools/common/ExitStatus.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Output.h"
#include "tools/explore/Ranking.h"
#include "tools/explore/Rows.h"

namespace boomerang {

// Where a run's rows and messages go, for a caller in the same process.
struct ExplorerIo {
  RowsOut* rows = nullptr;
  // A one-line message (a complaint, or a notice that the run goes on).
  std::function<void(const std::string&)> message;
  // Called now and then on the calling thread while throws are flown.
  std::function<void()> poll;
  bool progressBar = false;
  // The rows that --from reads, in place of its file.
  std::optional<std::string_view> fromText;
  // Rows to read back as columns (`fromColumnsCount` of them), in place of
  // --from's file: the columns of earlier runs (Columns.h).
  const ColumnTable* fromColumns = nullptr;
  std::uint64_t fromColumnsCount = 0;
  // The slice of the grid to fly, in place of --shard.
  std::optional<GridSlice> slice;
  // With rows read back: the grid whose rows they are, which gives --refine
  // its first steps (else the spacing of the values of the rows read does).
  bool gridGiven = false;
};

// What a run gathered from its throws.
struct Collected {
  std::optional<BestThrows> best;  // with --best: the throws kept (with --refine, the starts)
  std::optional<MapRecorder> map;  // with --map
  std::array<double, 4> steps{};   // the first step of --refine along each value
  Grid readGrid;                   // of rows read back: the values seen, which a map is drawn over
  std::uint64_t throws = 0;        // the throws flown or the rows read
};

// The throws that --best keeps while flying: its rows, or with --refine the
// starts that the search goes from.
std::size_t bestKept(const ExploreOptions& options);

// Standard output and standard error, with the progress bar.
ExitStatus runExplorer(const ExploreOptions& options);
ExitStatus runExplorer(const ExploreOptions& options, const ExplorerIo& io);

}  // namespace boomerang
