// The batch of throws through either kernel.
#include "common/ThrowBatch.h"

#ifdef BOOMERANG_HAVE_LANES
#include "lanes/Lanes.h"
#endif

namespace boomerang {

bool haveLanes() {
#ifdef BOOMERANG_HAVE_LANES
  return true;
#else
  return false;
#endif
}

FlightKernel resolveKernel(FlightKernel kernel) {
#ifdef BOOMERANG_HAVE_LANES
  // Auto is settled here by asking the lanes code whether it outruns the scalar step, so in a
  // build with lanes the next test for Auto finds nothing left to match.
  if (kernel == FlightKernel::Auto) return lanes::lanesOutrunScalar() ? FlightKernel::Lanes : FlightKernel::Scalar;
#endif
  if (kernel == FlightKernel::Auto) return haveLanes() ? FlightKernel::Lanes : FlightKernel::Scalar;
  // A request for lanes falls back to the scalar step instead of failing, as both kernels give the
  // same summaries.
  if (kernel == FlightKernel::Lanes && !haveLanes()) return FlightKernel::Scalar;
  return kernel;
}

std::optional<FlightKernel> kernelNamed(std::string_view name) {
  if (name == "auto") return FlightKernel::Auto;
  if (name == "scalar") return FlightKernel::Scalar;
  if (name == "lanes") return FlightKernel::Lanes;
  return std::nullopt;
}

std::vector<ThrowSummary> summarizeThrows(std::span<const FlightParameters> throws, PlotMode plotMode,
                                          FlightKernel kernel) {
#ifdef BOOMERANG_HAVE_LANES
  // Resolving here lets a caller pass Auto as it stands.
  if (resolveKernel(kernel) == FlightKernel::Lanes) {
    std::vector<lanes::LaneThrow> batch;
    batch.reserve(throws.size());
    for (const FlightParameters& p : throws) batch.push_back({p, plotMode});
    // The step limit is handed over so that the lanes stop where flyThrow stops.
    return lanes::summarizeThrows(batch, kStepLimit);
  }
#else
  (void)kernel;
#endif
  std::vector<ThrowSummary> summaries;
  summaries.reserve(throws.size());
  for (const FlightParameters& p : throws) summaries.push_back(flyThrow(p, plotMode));
  return summaries;
}

}  // namespace boomerang
