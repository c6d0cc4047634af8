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
  if (kernel == FlightKernel::Auto) return lanes::lanesOutrunScalar() ? FlightKernel::Lanes : FlightKernel::Scalar;
#endif
  if (kernel == FlightKernel::Auto) return haveLanes() ? FlightKernel::Lanes : FlightKernel::Scalar;
  if (kernel == FlightKernel::Lanes && !haveLanes()) return FlightKernel::Scalar;
  return kernel;
}

std::optional<FlightKernel> kernelNamed(std::string_view name) {
  if (name == "auto") return FlightKernel::Auto;
  if (name == "scalar") return FlightKernel::Scalar;
  if (name == "lanes") return FlightKernel::Lanes;
  return std::nullopt;
}

#ifdef BOOMERANG_HAVE_LANES
namespace {

// Gathers each throw's states into its summary as the lanes hand them over.
class SummarySink : public lanes::FlightSink {
 public:
  explicit SummarySink(std::size_t count) : summarizers_(count), summaries(count) {}
  void state(std::size_t i, const FlightState& s) override {
    if (summarizers_[i]) {
      summarizers_[i]->add(s);
    } else {
      summarizers_[i].emplace(s);
    }
  }
  void end(std::size_t i, const std::optional<Fault>& fault, const FlightState&) override {
    summaries[i] = summarizers_[i]->finish(fault ? std::optional(fault->kind) : std::nullopt);
    summarizers_[i].reset();
  }

 private:
  std::vector<std::optional<ThrowSummarizer>> summarizers_;

 public:
  std::vector<ThrowSummary> summaries;
};

}  // namespace
#endif

std::vector<ThrowSummary> summarizeThrows(std::span<const FlightParameters> throws, PlotMode plotMode,
                                          FlightKernel kernel) {
#ifdef BOOMERANG_HAVE_LANES
  if (resolveKernel(kernel) == FlightKernel::Lanes) {
    std::vector<lanes::LaneThrow> batch;
    batch.reserve(throws.size());
    for (const FlightParameters& p : throws) batch.push_back({p, plotMode});
    SummarySink sink(throws.size());
    lanes::flyThrows(batch, kStepLimit, sink);
    return std::move(sink.summaries);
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
