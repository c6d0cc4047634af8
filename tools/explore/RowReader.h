// Reading the explorer's CSV back, as written by earlier runs (the slices of
// a grid flown apart and put together): header lines, each the explorer's
// own, and rows, each checked to be exactly as the explorer writes it, so
// that a row read back prints the very same text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "flight/FlightParameters.h"
#include "flight/ThrowSummary.h"
#include "formats/NumberText.h"  // printedValue, the figure a field reads back as
#include "formats/SummaryFormat.h"
#include "tools/explore/ExploreOptions.h"

namespace boomerang {

// The block that a file is read in.
inline constexpr std::size_t kReadBlock = 1 << 16;

// The longest line taken; a row is under 300 characters.
inline constexpr std::size_t kLongestRowLine = 4096;

struct ReadRow {
  FlightParameters parameters;
  LaunchTexts launch;    // as the row writes them
  ThrowSummary summary;  // every figure as the row prints it
};

class RowReader {
 public:
  // Reads the open file; `name` is how messages call it ("rows.csv").
  RowReader(std::FILE* file, std::string name);
  // Reads the rows held in `text`.
  RowReader(std::string_view text, std::string name);

  // The next row; nullopt at the end, or at a line that is neither the
  // header nor a row, a read that failed or an input without the header
  // (then `error()` gives the one-line reason, naming the line).
  std::optional<ReadRow> next();
  const std::string& error() const { return error_; }
  // How messages call the input: "--from: rows.csv".
  const std::string& name() const { return name_; }
  // The last line read, without its end.
  std::string_view lastLine() const { return line_text_; }
  // The number of the last line read, from 1.
  std::uint64_t lineNumber() const { return line_; }
  // The byte where the last line read begins, and the byte after it (after
  // its line end); at the end of the input, both its size.
  std::uint64_t lineStart() const { return lineStart_; }
  std::uint64_t offset() const { return offset_; }

  // Called for each shard line (kShardLineStart, ShardCheck.h), which is
  // passed over as a header line is; false stops the reading, with its
  // reason given by the call as the error. Without it a shard line is
  // refused as any line that is not a row.
  std::function<bool(std::string_view line, std::string& error)> onShardLine;
  // From now on, and from the first byte, every byte of the file read is
  // also written to `copy` (a file to read the input again from, when it
  // cannot be read twice); only while in the file's first block.
  bool copyTo(std::FILE* copy);

 private:
  bool nextLine(std::string_view& line, bool& ended);
  bool fail(const std::string& why);

  std::FILE* file_ = nullptr;
  std::string name_;
  std::string_view text_;  // what is left of the text, or of the file's buffer
  std::string buffer_;
  std::string line_text_;
  bool end_of_file_ = false;
  bool header_seen_ = false;
  std::uint64_t line_ = 0;
  std::uint64_t lineStart_ = 0;
  std::uint64_t offset_ = 0;
  std::uint64_t blocks_ = 0;
  std::FILE* copy_ = nullptr;
  std::string error_;
};

// The row read from one line without its line end; on failure the reason,
// without the line's number.
std::optional<ReadRow> readRow(std::string_view line, std::string& error);

// The summary as its row gives it back: every figure rounded to the nine
// significant digits that the row prints.
ThrowSummary printedSummary(const ThrowSummary& summary);

// Rounds the one figure that `metric` ranks and maps by as printedSummary
// does. The explorer ranks and maps the throws on that, so that rows read
// back from a file rank and map exactly as the run that printed them.
void roundRankedFigure(ThrowSummary& summary, Metric metric);

}  // namespace boomerang
