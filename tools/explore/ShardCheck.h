// The shard line that opens the CSV of --shard K/N, and the check that
// --from makes of the shards it is given: every shard of one grid, each once
// and whole.
//
//   # boomerang-explore grid=5f0c2a9e1b7d4c36 throws=36 shard=2/5 rows=8
//
// grid: the grid's fingerprint (Grid::fingerprint); throws: the whole grid's;
// rows: this shard's. A shard stopped half-way has fewer rows than its line
// says; a shard line is never written by the one run, so plain CSV readers
// of it see the header first as ever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/explore/ExploreOptions.h"

namespace boomerang {

inline constexpr std::string_view kShardLineStart = "# boomerang-explore ";

struct ShardLine {
  std::string grid;
  std::uint64_t throws = 0;
  Shard shard;
  std::uint64_t rows = 0;
};

// The line with its line end.
std::string shardLineText(const ShardLine& line);

// The line without its end, as shardLineText writes it; nullopt with the
// reason otherwise.
std::optional<ShardLine> readShardLine(std::string_view text, std::string& error);

class ShardCheck {
 public:
  struct Part {
    Shard shard;
    std::uint64_t line = 0;    // of its shard line
    std::uint64_t begin = 0;   // the byte where its shard line begins
    std::uint64_t end = 0;     // the byte after its last line
    std::uint64_t rows = 0;    // rows read
    std::uint64_t expected = 0;
  };

  // A shard line, read at line `number` beginning at byte `offset`; false
  // with the one-line reason when it is another grid's or came before, or
  // when the shard before it is cut short (unless `partial`).
  bool begin(const ShardLine& line, std::uint64_t number, std::uint64_t offset, bool partial, std::string& error);
  // A row of the current shard, read at line `number`; false with the reason
  // when the shard has no more rows. Its number in the grid is gridIndex().
  bool row(std::uint64_t number, std::string& error);
  std::uint64_t gridIndex() const { return next_ - 1; }
  // At the end of the input, the byte there: false with the reason when a
  // shard is missing or cut short, unless `partial`, which gives in
  // `warning` what is missing (empty when nothing is).
  bool finish(std::uint64_t offset, bool partial, std::string& error, std::string& warning);

  bool active() const { return !parts_.empty(); }
  // The shards read, in the order of the grid.
  std::vector<Part> inGridOrder() const;

 private:
  bool closeCurrent(bool partial, std::string& error);

  std::optional<ShardLine> first_;
  std::uint64_t firstLine_ = 0;
  std::vector<Part> parts_;
  std::unordered_map<std::uint64_t, std::uint64_t> lineOf_;  // shard index -> line of its shard line
  std::uint64_t next_ = 0;  // the grid number of the next row of the current shard
  std::vector<std::string> short_;  // the shards cut short, for --partial's warning
};

}  // namespace boomerang
