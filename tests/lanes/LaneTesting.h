// What the lanes tests share: a sink that keeps every state of every throw,
// and a fixture that runs a test once for each instruction set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "lanes/LaneTargetChoice.h"
#include "lanes/Lanes.h"

namespace boomerang::lanes {

struct Flight {
  std::vector<FlightState> states;
  std::optional<Fault> fault;
  FlightState stopped;
  bool ended = false;
};

class RecordingSink : public FlightSink {
 public:
  explicit RecordingSink(std::size_t count) : flights(count) {}
  void state(std::size_t i, const FlightState& s) override {
    if (flights[i].ended) ++afterEnd;
    flights[i].states.push_back(s);
  }
  void end(std::size_t i, const std::optional<Fault>& fault, const FlightState& stopped) override {
    if (flights[i].ended) ++afterEnd;
    flights[i].ended = true;
    flights[i].fault = fault;
    flights[i].stopped = stopped;
  }
  std::vector<Flight> flights;
  int afterEnd = 0;
};

// Every instruction set in turn, widest first, and the widest again after.
class EachTarget : public ::testing::TestWithParam<std::int64_t> {
 protected:
  void SetUp() override { useLaneTarget(GetParam()); }
  void TearDown() override { useLaneTarget(0); }
};

inline std::string targetName(const ::testing::TestParamInfo<std::int64_t>& info) {
  std::string name = laneTargetName(info.param);
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// The instruction sets this build holds and this processor runs, widest
// first; forcing one (useLaneTarget) leaves the list as it is.
inline const std::vector<std::int64_t> kTargets = laneTargets();

}  // namespace boomerang::lanes
