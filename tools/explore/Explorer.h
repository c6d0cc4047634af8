// The explorer's runs: a sweep of the grid or of a shard of it (all rows, or
// the best throws, refined or not, with a map and a plot when asked), the
// same from rows read back (--from), or the plot of named throws. Each
// returns the exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Output.h"

namespace boomerang {

// Where a run's rows and messages go, for a caller in the same process.
struct ExplorerIo {
  RowSink* rows = nullptr;
  // A one-line message (a complaint, or a notice that the run goes on).
  std::function<void(const std::string&)> message;
  // Called now and then on the calling thread while throws are flown.
  std::function<void()> poll;
  bool progressBar = false;
  // The rows that --from reads, in place of its file.
  std::optional<std::string_view> fromText;
  // The slice of the grid to fly, in place of --shard.
  std::optional<GridSlice> slice;
  // With --from: the grid whose rows they are, which gives --refine its
  // first steps (else the spacing of the values of the rows read does).
  bool gridGiven = false;
};

// The throws that --best keeps while flying: its rows, or with --refine the
// starts that the search goes from.
std::size_t bestKept(const ExploreOptions& options);

// Standard output and standard error, with the progress bar.
int runExplorer(const ExploreOptions& options);
int runExplorer(const ExploreOptions& options, const ExplorerIo& io);

}  // namespace boomerang
