// The explorer's command line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ThrowBatch.h"
#include "flight/FlightParameters.h"
#include "tools/explore/Drawing.h"
#include "tools/explore/Grid.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {

inline constexpr std::uint64_t kMostThrows = 100'000'000;
inline constexpr std::uint64_t kMostAxisValues = 1'000'000;
inline constexpr std::uint64_t kMostMapValues = 1000;  // along each side of a map
inline constexpr int kMostBest = 100'000;
inline constexpr int kMostJobs = 1024;
inline constexpr std::size_t kMostPlottedThrows = 10;
inline constexpr std::uint64_t kMostShards = 1'000'000'000;

enum class Metric { ReturnDistance, MaxHeight, FlightTime, Steps, LandingDistance };

struct OutputPicture {
  std::string path;
  PictureFormat format = PictureFormat::Png;
};

// --shard K/N: the K-th (from 1) of N contiguous slices of the grid's rows.
struct Shard {
  std::uint64_t index = 1;
  std::uint64_t count = 1;
};

// "3/8".
inline std::string shardName(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

struct GridSlice {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

// The rows of a shard: the first size % N shards have one row more than
// the others, and the shards 1..N in order are the grid's rows in order.
inline GridSlice shardSlice(std::uint64_t size, const Shard& shard) {
  const std::uint64_t each = size / shard.count, extra = size % shard.count;
  const std::uint64_t k = shard.index - 1;
  return {k * each + std::min(k, extra), each + (k < extra ? 1 : 0)};
}

struct ExploreOptions {
  Grid grid;
  std::array<bool, 4> given{};  // which ranges were on the command line
  RowFormat format = RowFormat::Csv;
  int jobs = 1;
  FlightKernel kernel = FlightKernel::Auto;  // --kernel
  std::optional<int> best;
  bool refine = false;
  std::optional<OutputPicture> map;
  Metric metric = Metric::ReturnDistance;
  std::optional<OutputPicture> plot;
  std::vector<FlightParameters> throws;  // --throw
  std::optional<Shard> shard;
  std::optional<std::string> from;  // a file of rows to read instead of flying; "-": standard input
  bool partial = false;  // --partial: shards missing or cut short are said, not refused
  std::optional<std::string> linkBase;   // --link BASE: each printed throw's link
  // Whether rows go to standard output: always without --map and --plot,
  // with them only when asked for by --rows, --json or --link.
  bool printRows = true;
  bool help = false;
  bool version = false;
};

struct OptionsReading {
  ExploreOptions options;
  std::string error;  // one line, without the program's name; empty when fine
  bool listOptions = false;  // --list-options: print exploreOptionList() and end
};

OptionsReading parseExploreOptions(int argc, char** argv);

std::string exploreHelp();

// Every option, as --list-options prints it (optionList, OptionReader.h).
std::string exploreOptionList();

}  // namespace boomerang
