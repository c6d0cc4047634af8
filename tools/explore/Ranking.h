// How the explorer ranks throws and builds its map: by one figure of the
// summary, the smallest first for distances and the largest first for the
// highest point, the flight time and the steps. Only throws that land are
// ranked; a figure a throw does not have leaves it out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "tools/explore/Drawing.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Grid.h"

namespace boomerang {

// Every metric, and its name as --metric and the columns spell it
// ("returnDistance").
inline constexpr Metric kMetrics[] = {Metric::ReturnDistance, Metric::MaxHeight, Metric::FlightTime, Metric::Steps,
                                      Metric::LandingDistance};
std::string_view metricName(Metric metric);

// True for the figures where more is better.
bool largestFirst(Metric metric);

// The map's figure for one throw; nullopt when the throw has none (the
// highest point is known for every throw that does not fail).
std::optional<double> metricOf(Metric metric, const ThrowSummary& summary);

// The throw's place in the ranking, smaller being better; nullopt for a throw
// that does not land or lacks the figure.
std::optional<double> rankScore(Metric metric, const ThrowSummary& summary);

// The figure as a caption says it, rounded as the readout rounds it:
// "returns to 0.4 m", "highest point 12.3 m", "flight time 7.4 s", "74 steps".
std::string metricCaption(Metric metric, double figure);

// A throw's caption in a plot's legend: "velocity 32 m/s, aim 15, tilt 10,
// lay down 7: returns to 0.4 m", or "does not come back", or "failed, ...".
std::string throwCaption(const LaunchTexts& texts, const ThrowSummary& summary);

struct RankedStart {
  std::uint64_t index = 0;  // in the grid, or among the rows read back
  double score = 0;
  ThrowSummary summary;
  std::optional<FlightParameters> parameters;  // of a row read back
};

// Better score first, equals in grid order.
bool ranksBefore(const RankedStart& a, const RankedStart& b);

// The N best-ranked throws seen, in a heap whose top is the worst of them.
class BestThrows {
 public:
  BestThrows(std::size_t count, Metric metric) : count_(count), metric_(metric) {}
  void offer(std::uint64_t index, const ThrowSummary& summary,
             const std::optional<FlightParameters>& parameters = std::nullopt);
  std::vector<RankedStart> bestFirst();

 private:
  struct Worse {
    bool operator()(const RankedStart& a, const RankedStart& b) const { return ranksBefore(a, b); }
  };
  std::size_t count_;
  Metric metric_;
  std::priority_queue<RankedStart, std::vector<RankedStart>, Worse> heap_;
};

// The map of one metric over the two values of the grid that vary, its best
// throw ranked as --best ranks, and its captions.
class MapRecorder {
 public:
  MapRecorder(const Grid& grid, Metric metric);
  void record(std::uint64_t index, const ThrowSummary& summary);
  const HeatMap& map() const { return map_; }

 private:
  const Grid& grid_;
  Metric metric_;
  std::vector<std::size_t> axes_;
  std::array<std::vector<Single>, 2> sides_;  // the distinct values along x and y
  HeatMap map_;
  std::optional<RankedStart> best_;
};

// The launch value's name as the menu words it: "velocity", "lay down".
std::string valueName(std::size_t axis);

}  // namespace boomerang
