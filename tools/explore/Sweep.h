// Flies a grid on several threads and hands the results over in grid order,
// chunk by chunk, through a window of a few chunks per thread: memory stays
// the same whatever the size of the grid, and the order never depends on the
// number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/ThrowBatch.h"
#include "flight/ThrowSummary.h"
#include "tools/explore/Grid.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {

struct SweepChunk {
  std::uint64_t first = 0;              // the grid number of the first throw
  std::uint64_t throws = 0;             // the throws flown
  std::vector<ThrowSummary> summaries;  // one per throw, unless let go once readied
  std::string rows;                     // the rows as text, when the run prints them
  bool complete = false;
};

struct SweepSettings;

// Flies throws [first, end) of the grid, appending their summaries to
// `chunk`, which comes empty. False when a stop signal cut it short. It runs
// on the worker threads, several chunks at once.
using ChunkKernel = std::function<bool(const Grid& grid, std::uint64_t first, std::uint64_t end,
                                       const SweepSettings& settings, SweepChunk& chunk)>;

// The kernel that flies one throw after another through the program's step.
bool flyChunkOneByOne(const Grid& grid, std::uint64_t first, std::uint64_t end, const SweepSettings& settings,
                      SweepChunk& chunk);

// The kernel that flies the chunk's throws side by side through the lanes
// kernel, with the same rows and summaries as flyChunkOneByOne; one by one
// where this build has no lanes.
bool flyChunkInLanes(const Grid& grid, std::uint64_t first, std::uint64_t end, const SweepSettings& settings,
                     SweepChunk& chunk);

// The chunk kernel for a flight kernel.
ChunkKernel chunkKernelFor(FlightKernel kernel);

struct SweepSettings {
  int jobs = 1;
  ChunkKernel kernel = flyChunkOneByOne;
  // Called on the worker thread with each chunk flown whole, before it is
  // handed over: what can be done there (rows formatted, columns filled).
  std::function<void(const Grid& grid, SweepChunk& chunk)> ready;
  // Told, in one line, when fewer threads could be started than asked for.
  std::function<void(const std::string&)> notice;
  // The slice of the grid to fly: throws first .. first + count (all of it by default).
  std::uint64_t first = 0;
  std::optional<std::uint64_t> count;
};

enum class SweepEnd { Finished, Interrupted, Stopped, OutOfMemory };

// The number of threads that `jobs` jobs fly on: no more than the cores
// that this process may run on, since a flight never waits for anything
// and extra threads would only take turns on the same cores.
int sweepThreads(int jobs);

// Starts up to `count` threads, each running `work` under the stop flag of
// the calling thread (StopScope); stops at the first that cannot start, with
// the reason in `why`. The caller joins those started.
std::vector<std::thread> startThreads(int count, const std::function<void()>& work, std::string& why);

// `take` gets every chunk in order, on the calling thread, and returns false
// to stop the sweep; `progress` is called now and then with the number of
// throws done. When not every thread can be started the sweep goes on with
// those that could. One job, or none that could start, flies on the calling
// thread alone.
SweepEnd sweepGrid(const Grid& grid, const SweepSettings& settings,
                   const std::function<bool(const SweepChunk&)>& take,
                   const std::function<void(std::uint64_t)>& progress);

}  // namespace boomerang
