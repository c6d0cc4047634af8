// Writing and reading the shard line, and checking a set of shards.
#include "tools/explore/ShardCheck.h"

#include <algorithm>
#include <charconv>

namespace boomerang {

namespace {

// A whole number written as the explorer writes it: digits, no leading zero.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
  // Twenty digits are the length of the largest 64-bit value, 18446744073709551615. A twenty-digit
  // number above it passes here and is refused below, where from_chars reports it as out of range.
  // "0" is taken, "07" is not.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so the end is compared too: "12a"
  // would otherwise read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value of `name=` at the start of `text`, up to the next space; moves on.
std::optional<std::string_view> field(std::string_view& text, std::string_view name) {
  // On a mismatch `text` is left as it was. Only its start is looked at, so a caller has to ask
  // for the fields in the order they are written.
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') return std::nullopt;
  text.remove_prefix(name.size() + 1);
  const std::size_t space = text.find(' ');
  const std::string_view value = text.substr(0, space);
  text.remove_prefix(space == text.npos ? text.size() : space + 1);
  return value;
}

}  // namespace

// The fields come in the order in which readShardLine asks for them. The line end has to be taken
// off before reading back, or the last value would be "8\n" and no whole number.
std::string shardLineText(const ShardLine& line) {
  return std::string(kShardLineStart) + "grid=" + line.grid + " throws=" + std::to_string(line.throws) +
         " shard=" + shardName(line.shard) + " rows=" + std::to_string(line.rows) + "\n";
}

std::optional<ShardLine> readShardLine(std::string_view text, std::string& error) {
  // Set first, so that each plain refusal below returns with this reason; a row count that does
  // not fit replaces it, and success clears it.
  error = "is not a shard line as --shard writes it (" + std::string(kShardLineStart) +
          "grid=G throws=T shard=K/N rows=R)";
  if (!text.starts_with(kShardLineStart)) return std::nullopt;
  text.remove_prefix(kShardLineStart.size());
  ShardLine line;
  const std::optional<std::string_view> grid = field(text, "grid");
  if (!grid || grid->size() != 16 || grid->find_first_not_of("0123456789abcdef") != grid->npos) return std::nullopt;
  line.grid = std::string(*grid);
  const std::optional<std::string_view> throws = field(text, "throws");
  const std::optional<std::uint64_t> throwCount = throws ? wholeNumber(*throws) : std::nullopt;
  const std::optional<std::string_view> shard = field(text, "shard");
  if (!throwCount || !shard) return std::nullopt;
  const std::size_t slash = shard->find('/');
  const std::optional<std::uint64_t> k = slash == shard->npos ? std::nullopt : wholeNumber(shard->substr(0, slash));
  const std::optional<std::uint64_t> n = slash == shard->npos ? std::nullopt : wholeNumber(shard->substr(slash + 1));
  const std::optional<std::string_view> rows = field(text, "rows");
  const std::optional<std::uint64_t> rowCount = rows ? wholeNumber(*rows) : std::nullopt;
  // Text left over after the last field is refused. With 1 <= K <= N and N bounded, shardSlice
  // below is only asked about a shard that can exist.
  if (!k || !n || !rowCount || !text.empty() || *k < 1 || *k > *n || *n > kMostShards) return std::nullopt;
  line.throws = *throwCount;
  line.shard = Shard{*k, *n};
  line.rows = *rowCount;
  // The row count follows from the throws and the shard, so it is checked, not believed: begin()
  // takes its expected count from the same shardSlice.
  if (shardSlice(line.throws, line.shard).count != line.rows) {
    error = "says shard " + shardName(line.shard) + " has " + std::to_string(line.rows) + " rows; of " +
            std::to_string(line.throws) + " throws it has " +
            std::to_string(shardSlice(line.throws, line.shard).count);
    return std::nullopt;
  }
  error.clear();
  return line;
}

bool ShardCheck::closeCurrent(bool partial, std::string& error) {
  if (parts_.empty()) return true;
  const Part& part = parts_.back();
  // row() refuses a row beyond the expected count, so unequal means fewer here, and the
  // subtraction below cannot wrap.
  if (part.rows == part.expected) return true;
  const std::string what = "shard " + shardName(part.shard) + " (line " + std::to_string(part.line) +
                           ") is cut short: " + std::to_string(part.rows) + " of its " +
                           std::to_string(part.expected) + " rows";
  if (!partial) {
    error = what + "; fly it again with --shard " + shardName(part.shard) +
            " (or rank what there is with --partial)";
    return false;
  }
  short_.push_back("shard " + shardName(part.shard) + " lacks " + std::to_string(part.expected - part.rows) +
                   " of its " + std::to_string(part.expected) + " rows");
  return true;
}

bool ShardCheck::begin(const ShardLine& line, std::uint64_t number, std::uint64_t offset, bool partial,
                       std::string& error) {
  // The shard before ends where this line begins. It is closed before the new part is added, since
  // closeCurrent looks at the last part.
  if (!parts_.empty()) parts_.back().end = offset;
  if (!closeCurrent(partial, error)) return false;
  if (!first_) {
    first_ = line;
    firstLine_ = number;
  } else if (line.grid != first_->grid || line.throws != first_->throws || line.shard.count != first_->shard.count) {
    // The first shard line is the measure for all later ones. Their row counts are not compared,
    // as slices of one grid may differ in size.
    error = "line " + std::to_string(number) + ": shard " + shardName(line.shard) + " is of another grid (grid=" +
            line.grid + ", " + std::to_string(line.throws) + " throws in " + std::to_string(line.shard.count) +
            " shards) than line " + std::to_string(firstLine_) + "'s (grid=" + first_->grid + ", " +
            std::to_string(first_->throws) + " throws in " + std::to_string(first_->shard.count) + " shards)";
    return false;
  }
  // emplace keeps an entry that is already there, so on a repeat `seen` still holds the line of
  // the first one.
  const auto [seen, added] = lineOf_.emplace(line.shard.index, number);
  if (!added) {
    error = "line " + std::to_string(number) + ": shard " + shardName(line.shard) +
            " comes a second time (first at line " + std::to_string(seen->second) + "); give each shard once";
    return false;
  }
  const GridSlice slice = shardSlice(line.throws, line.shard);
  parts_.push_back(Part{line.shard, number, offset, offset, 0, slice.count});
  // row() moves this on before gridIndex() is asked, which takes one off again: with a slice
  // starting at 8, the first row leaves 9 here and has the index 8.
  next_ = slice.first;
  return true;
}

bool ShardCheck::row(std::uint64_t number, std::string& error) {
  // Needs a begin() that succeeded before it, as there is no current part otherwise; active()
  // tells.
  Part& part = parts_.back();
  if (part.rows == part.expected) {
    error = "line " + std::to_string(number) + ": shard " + shardName(part.shard) + " (line " +
            std::to_string(part.line) + ") has more rows than the " + std::to_string(part.expected) +
            " its shard line gives";
    return false;
  }
  ++part.rows;
  ++next_;
  return true;
}

bool ShardCheck::finish(std::uint64_t offset, bool partial, std::string& error, std::string& warning) {
  // Input without a shard line has nothing to check.
  if (parts_.empty()) return true;
  parts_.back().end = offset;
  if (!closeCurrent(partial, error)) return false;
  const std::uint64_t count = first_->shard.count;
  std::vector<std::uint64_t> seen;
  seen.reserve(lineOf_.size());
  for (const auto& [index, line] : lineOf_) seen.push_back(index);
  std::sort(seen.begin(), seen.end());
  // The map's keys are distinct, so a shard cannot be counted twice.
  const std::uint64_t missing = count - seen.size();
  std::vector<std::string> named;  // the first few missing
  constexpr std::size_t kNamed = 4;
  // The gaps between the shards seen, from 1 to N.
  std::uint64_t k = 1;
  // With 5 shards and 2 and 5 seen, the first pass names 1/5 and goes on from 3, the second names
  // 3/5 and 4/5 and moves k to 6, which ends the loop. After the last shard seen, count + 1 stands
  // in as the next, so that a gap at the end is named too.
  for (std::size_t i = 0; k <= count && named.size() < kNamed; ++i) {
    const std::uint64_t nextSeen = i < seen.size() ? seen[i] : count + 1;
    for (; k < nextSeen && named.size() < kNamed; ++k) named.push_back(shardName(Shard{k, count}));
    k = nextSeen + 1;
  }
  std::string what;
  if (missing > 0) {
    what = missing == 1 ? "shard " : "shards ";
    for (std::size_t i = 0; i < named.size(); ++i) {
      // "and" joins the last name only when all the missing are named: "1/5, 3/5 and 4/5". With
      // six missing it reads "1/9, 2/9, 3/9, 4/9 and 2 more".
      if (i > 0) what += i + 1 == named.size() && missing == named.size() ? " and " : ", ";
      what += named[i];
    }
    if (missing > named.size()) what += " and " + std::to_string(missing - named.size()) + " more";
    what += missing == 1 ? " is missing" : " are missing";
  }
  if (missing > 0 && !partial) {
    error = what + " (grid=" + first_->grid + ", " + std::to_string(count) +
            " shards); give every shard's output, or rank what there is with --partial";
    return false;
  }
  for (const std::string& cut : short_) what += (what.empty() ? "" : "; ") + cut;
  if (!what.empty()) {
    // The shards counted here include those cut short, whose rows read so far are used.
    warning = "--partial: " + what + "; what follows is from the rest (" + std::to_string(seen.size()) + " of " +
              std::to_string(count) + " shards)";
  }
  return true;
}

std::vector<ShardCheck::Part> ShardCheck::inGridOrder() const {
  // A copy is sorted, because parts_ has to stay in reading order: its last element is the current
  // shard.
  std::vector<Part> parts = parts_;
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.shard.index < b.shard.index; });
  return parts;
}

}  // namespace boomerang
