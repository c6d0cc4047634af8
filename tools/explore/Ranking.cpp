/*
 * Turns throw summaries into figures, ranks them, and fills the map and captions from the result.
 * One figure is taken from a summary, and its sign is turned where more is better, so that a
 * smaller score is better for every metric. The list of best throws and the map's best cell share
 * that score and one ordering, with the grid index settling ties, so both name the same winner for
 * the same metric and throws. The map is laid out once from the grid, then filled throw by throw
 * in any order.
 */
#include "tools/explore/Ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Readout.h"
#include "flight/LaunchValues.h"
#include "host/common/ShortestDecimal.h"

namespace boomerang {

namespace {

// Axis 0 is the velocity; the other three launch values are angles, hence the single test.
std::string valueLabel(std::size_t axis) { return valueName(axis) + (axis == 0 ? " (m/s)" : " (degrees)"); }

std::string metricTitle(Metric metric) {
  switch (metric) {
    case Metric::ReturnDistance: return "Return distance (m)";
    case Metric::MaxHeight: return "Highest point (m)";
    case Metric::FlightTime: return "Flight time (s)";
    case Metric::Steps: return "Steps";
    case Metric::LandingDistance: return "Landing distance from the launch point (m)";
  }
  // Each case above returns, so this is reached only by a value outside the enumeration.
  return {};
}

// The decimals the metric is shown with: 1 (to 0.1 m or 0.1 s), 0 for steps.
int metricDecimals(Metric metric) { return metric == Metric::Steps ? 0 : 1; }

// "velocity 32 m/s", "aim 15°".
std::string fixedValueText(std::size_t axis, Single value) {
  return valueName(axis) + " " + shortestMenuDecimal(value) + (axis == 0 ? " m/s" : "\u00B0");
}

}  // namespace

std::string valueName(std::size_t axis) {
  // "layDown" is the one field name that is not already written as words, so it alone is replaced.
  return std::string(kThrowValues[axis].field == "layDown" ? "lay down" : kThrowValues[axis].field);
}

std::string_view metricName(Metric metric) {
  switch (metric) {
    case Metric::ReturnDistance: return "returnDistance";
    case Metric::MaxHeight: return "maxHeight";
    case Metric::FlightTime: return "flightTime";
    case Metric::Steps: return "steps";
    case Metric::LandingDistance: return "landingDistance";
  }
  return "returnDistance";
}

// rankScore turns the sign of exactly these metrics; a metric added here changes its ranking
// without any change to ranksBefore.
bool largestFirst(Metric metric) {
  return metric == Metric::MaxHeight || metric == Metric::FlightTime || metric == Metric::Steps;
}

// The highest point needs only that the throw did not fail, so an unfinished throw has one; the
// other figures need a landing.
std::optional<double> metricOf(Metric metric, const ThrowSummary& s) {
  const bool landed = s.outcome == ThrowSummary::Outcome::Landed;
  switch (metric) {
    case Metric::ReturnDistance:
      return landed && s.closestReturn ? std::optional(s.closestReturn->distance) : std::nullopt;
    case Metric::MaxHeight: return s.outcome == ThrowSummary::Outcome::Failed ? std::nullopt : std::optional(s.maxHeight);
    case Metric::FlightTime: return landed ? std::optional(s.flightTime) : std::nullopt;
    case Metric::Steps: return landed ? std::optional<double>(s.steps) : std::nullopt;
    // The landing is read without a test, so a summary marked Landed must carry one.
    case Metric::LandingDistance: return landed ? std::optional(s.landing->distance) : std::nullopt;
  }
  return std::nullopt;
}

// Negating makes larger figures sort first: heights 12.3 and 10 score -12.3 and -10, and -12.3 is
// the smaller. The landing test comes first because metricOf also gives a height for an unfinished
// throw, which may appear on the map but is not ranked.
std::optional<double> rankScore(Metric metric, const ThrowSummary& summary) {
  if (summary.outcome != ThrowSummary::Outcome::Landed) return std::nullopt;
  const std::optional<double> figure = metricOf(metric, summary);
  // A NaN compares false with everything, which would break the strict order that the heap and the
  // sort rely on.
  if (!figure || !std::isfinite(*figure)) return std::nullopt;
  return largestFirst(metric) ? -*figure : *figure;
}

std::string metricCaption(Metric metric, double figure) {
  switch (metric) {
    case Metric::ReturnDistance: return "returns to " + metresText(figure);
    case Metric::MaxHeight: return "highest point " + metresText(figure);
    case Metric::FlightTime: return "flight time " + secondsText(figure);
    case Metric::Steps: return std::to_string(std::lround(figure)) + " steps";
    case Metric::LandingDistance: return "lands " + metresText(figure) + " from the launch point";
  }
  return {};
}

std::string throwCaption(const LaunchTexts& texts, const ThrowSummary& summary) {
  std::string label = "velocity " + texts[0] + " m/s, aim " + texts[1] + ", tilt " + texts[2] + ", lay down " +
                      texts[3] + ": ";
  // A failed throw must carry its fault, which is read here untested.
  if (summary.outcome == ThrowSummary::Outcome::Failed) return label + "failed, " + std::string(faultMessage(*summary.fault));
  if (!summary.closestReturn) return label + "does not come back";
  return label + metricCaption(Metric::ReturnDistance, summary.closestReturn->distance);
}

bool ranksBefore(const RankedStart& a, const RankedStart& b) {
  // The index makes this a total order over distinct throws: scores 3 and 3 at indices 7 and 4 put
  // index 4 first.
  return a.score < b.score || (a.score == b.score && a.index < b.index);
}

void BestThrows::offer(std::uint64_t index, const ThrowSummary& summary,
                       const std::optional<FlightParameters>& parameters) {
  const std::optional<double> score = rankScore(metric_, summary);
  // With a count of zero the heap is empty yet already full, and the calls to top() and pop()
  // below would have no element.
  if (!score || count_ == 0) return;
  RankedStart candidate{index, *score, summary, parameters};
  // Ties go by the index, whatever the order of the offers: the shards of a
  // grid read back in another order rank as the grid does.
  if (heap_.size() == count_ && !ranksBefore(candidate, heap_.top())) return;
  // The worst throw leaves before the new one enters, so the heap never exceeds count_. With a
  // count of 2 and scores 3 and 5 held, an offer of 4 drops the 5.
  if (heap_.size() == count_) heap_.pop();
  heap_.push(std::move(candidate));
}

// This empties the heap, so a second call without new offers gives an empty list. Popping yields
// the worst first, hence the sort.
std::vector<RankedStart> BestThrows::bestFirst() {
  std::vector<RankedStart> list;
  for (; !heap_.empty(); heap_.pop()) list.push_back(heap_.top());
  std::sort(list.begin(), list.end(), ranksBefore);
  return list;
}

// The grid must vary in exactly two values, since axes_ is read at 0 and 1, and it must outlive
// the recorder, which keeps a reference.
MapRecorder::MapRecorder(const Grid& grid, Metric metric) : grid_(grid), metric_(metric) {
  std::vector<std::size_t> fixed;
  // Distinct counts of 5, 1, 3, 1 give axes_ {0, 2} and fixed {1, 3}; the lower axis becomes x.
  for (std::size_t i = 0; i < 4; ++i) (grid.distinctCount(i) > 1 ? axes_ : fixed).push_back(i);
  // Throws of the same launch values share their cell.
  for (std::size_t side = 0; side < 2; ++side) sides_[side] = grid.distinctValues(axes_[side]);
  map_.title = metricTitle(metric);
  map_.decimals = metricDecimals(metric);
  map_.xLabel = valueLabel(axes_[0]);
  map_.yLabel = valueLabel(axes_[1]);
  for (const std::size_t i : fixed) {
    if (!map_.fixedLabel.empty()) map_.fixedLabel += ", ";
    map_.fixedLabel += fixedValueText(i, grid.axes[i].front());
  }
  for (const Single v : sides_[0]) map_.xValues.push_back(v.toDouble());
  for (const Single v : sides_[1]) map_.yValues.push_back(v.toDouble());
  // Cells that no throw fills stay NoValue; their value of 0 is a filler, not a figure.
  map_.cells.assign(map_.xValues.size() * map_.yValues.size(), HeatMap::Cell::NoValue);
  map_.values.assign(map_.cells.size(), 0);
  map_.bestLabel = metric == Metric::ReturnDistance ? "no best throw: none lands and comes back"
                                                    : "no best throw: none lands";
}

void MapRecorder::record(std::uint64_t index, const ThrowSummary& summary) {
  const auto where = grid_.position(index);
  std::array<std::size_t, 2> at{};
  for (std::size_t side = 0; side < 2; ++side) {
    const std::vector<Single>& values = sides_[side];
    const Single value = grid_.axes[axes_[side]][where[axes_[side]]];
    // The binary search needs the side's values in ascending order; the index found is the column
    // or row.
    at[side] = static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), value) - values.begin());
  }
  // Cells run along x first: with 5 x values, column 3 of row 2 is cell 2 * 5 + 3 = 13.
  const std::size_t cell = at[1] * map_.xValues.size() + at[0];
  const std::optional<double> value = metricOf(metric_, summary);
  // When throws share a cell, the last one with a figure or a failure decides what it shows; one
  // with neither leaves the cell alone.
  if (summary.outcome == ThrowSummary::Outcome::Failed) {
    map_.cells[cell] = HeatMap::Cell::Failed;
  } else if (value) {
    map_.cells[cell] = HeatMap::Cell::Value;
    map_.values[cell] = *value;
  }
  const std::optional<double> score = rankScore(metric_, summary);
  if (!score) return;
  // The summary stays empty because ranksBefore looks at the score and the index alone.
  const RankedStart candidate{index, *score, {}, std::nullopt};
  if (best_ && !ranksBefore(candidate, *best_)) return;
  best_ = candidate;
  map_.best = cell;
  // The figure is present here, since rankScore gives a score only when metricOf gave a figure for
  // the same throw.
  map_.bestLabel = "best: " + valueName(axes_[0]) + " " + shortestMenuDecimal(sides_[0][at[0]]) + ", " +
                   valueName(axes_[1]) + " " + shortestMenuDecimal(sides_[1][at[1]]) + ", " +
                   metricCaption(metric_, *value);
}

}  // namespace boomerang
