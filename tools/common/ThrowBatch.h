// Summaries of many throws at once, flown by the scalar step one throw after
// another or by the lanes kernel several side by side; both give the same
// summaries to the bit.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flight/ThrowSummary.h"

namespace boomerang {

// auto: the lanes where this build has them and the CPU's vector
// instructions fly faster than the scalar step, else the scalar step.
enum class FlightKernel { Auto, Scalar, Lanes };

// Whether this build has the lanes kernel.
bool haveLanes();

// The kernel that `kernel` stands for in this build.
FlightKernel resolveKernel(FlightKernel kernel);

// "auto", "scalar" or "lanes"; nullopt for anything else.
std::optional<FlightKernel> kernelNamed(std::string_view name);

// One summary per throw, in the order of the throws, each flown as flyThrow
// flies it.
std::vector<ThrowSummary> summarizeThrows(std::span<const FlightParameters> throws, PlotMode plotMode,
                                          FlightKernel kernel);

}  // namespace boomerang
