// The sweep's chunks through the lanes kernel.
#include <vector>

#include "tools/explore/Interrupt.h"
#include "tools/explore/Sweep.h"

namespace boomerang {

// Flies one chunk of the grid as a single batch through the lanes kernel, or throw by throw when
// that kernel resolves to another one here.
bool flyChunkInLanes(const Grid& grid, std::uint64_t first, std::uint64_t end, const SweepSettings& settings,
                     SweepChunk& chunk) {
  if (resolveKernel(FlightKernel::Lanes) != FlightKernel::Lanes) {
    return flyChunkOneByOne(grid, first, end, settings, chunk);
  }
  if (stopSignal() != 0) return false;
  std::vector<FlightParameters> throws;
  throws.reserve(end - first);
  for (std::uint64_t i = first; i < end; ++i) throws.push_back(grid.at(i));
  chunk.summaries = summarizeThrows(throws, PlotMode::Perspective, FlightKernel::Lanes);
  // A stop noted while the batch flew also gives false, although the chunk's summaries are already
  // set by then.
  return stopSignal() == 0;
}

ChunkKernel chunkKernelFor(FlightKernel kernel) {
  return resolveKernel(kernel) == FlightKernel::Lanes ? ChunkKernel(flyChunkInLanes) : ChunkKernel(flyChunkOneByOne);
}

}  // namespace boomerang
