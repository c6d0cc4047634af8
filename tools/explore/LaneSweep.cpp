// The sweep's chunks through the lanes kernel.
#include <vector>

#include "tools/explore/Interrupt.h"
#include "tools/explore/Sweep.h"

namespace boomerang {

// Flies the range as one batch and returns false with `chunk` untouched when a stop signal was
// noted. If the lanes kernel resolves to another one, the work and the result are those of
// flyChunkOneByOne.
bool flyChunkInLanes(const Grid& grid, std::uint64_t first, std::uint64_t end, const SweepSettings& settings,
                     SweepChunk& chunk) {
  if (resolveKernel(FlightKernel::Lanes) != FlightKernel::Lanes) {
    return flyChunkOneByOne(grid, first, end, settings, chunk);
  }
  if (stopSignal() != 0) return false;
  std::vector<FlightParameters> throws;
  throws.reserve(end - first);
  for (std::uint64_t i = first; i < end; ++i) throws.push_back(grid.at(i));
  std::vector<ThrowSummary> summaries = summarizeThrows(throws, PlotMode::Perspective, FlightKernel::Lanes);
  // A signal that came during the batch discards all its summaries, before the first row is
  // appended.
  if (stopSignal() != 0) return false;
  for (std::size_t i = 0; i < throws.size(); ++i) {
    if (settings.rows) appendRow(chunk.rows, *settings.rows, launchTexts(throws[i]), summaries[i]);
    // The move comes after appendRow, which still reads the summary.
    if (settings.keepSummaries) chunk.summaries.push_back(std::move(summaries[i]));
  }
  return true;
}

ChunkKernel chunkKernelFor(FlightKernel kernel) {
  return resolveKernel(kernel) == FlightKernel::Lanes ? ChunkKernel(flyChunkInLanes) : ChunkKernel(flyChunkOneByOne);
}

}  // namespace boomerang
