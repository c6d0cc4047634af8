// Where a run's rows go, in order: the rows of a sweep chunk by chunk, the
// rows read back and the ranked ones row by row. As text (CSV or JSON lines,
// written a block at a time, so that a stop never leaves half a row) or as
// columns (Columns.h).
#pragma once

#include <string>
#include <string_view>

#include "flight/ThrowSummary.h"
#include "tools/explore/Output.h"
#include "tools/explore/RowReader.h"
#include "tools/explore/Sweep.h"

namespace boomerang {

class RowsOut {
 public:
  virtual ~RowsOut() = default;
  // On a worker thread: readies the rows of the chunk's throws, the throws
  // grid.at(chunk.first) on.
  virtual void ready(const Grid& grid, SweepChunk& chunk) const = 0;
  // On the calling thread, every chunk in order; false when a write failed.
  virtual bool take(const SweepChunk& chunk) = 0;

  // What follows is gathered until flush(). The start of the rows: the CSV
  // header, after `shardLine` when there is one.
  virtual void begin(std::string_view shardLine = {}) = 0;
  // One row: a ranked, refined or named throw, or one read back.
  virtual void add(const LaunchTexts& texts, const FlightParameters& parameters, const ThrowSummary& summary) = 0;
  // A row read back, `line` as it was read.
  virtual void addRead(const ReadRow& row, std::string_view line) = 0;
  // A row read back again from its line alone (read and checked before);
  // false when the line is not a row after all.
  virtual bool addLine(std::string_view line) = 0;
  // Whether enough is gathered for a write.
  virtual bool full() const = 0;
  // Writes what is gathered; false when the write failed (error() says why).
  virtual bool flush() = 0;
  // Forgets what is gathered.
  virtual void discard() = 0;
  virtual const std::string& error() const = 0;
};

// Rows as the explorer prints them, to `sink`: each with its link when
// `linkBase` is given.
class TextRows final : public RowsOut {
 public:
  TextRows(RowSink& sink, RowFormat format, const std::optional<std::string>& linkBase)
      : sink_(sink), format_(format), linkBase_(linkBase) {}
  void ready(const Grid& grid, SweepChunk& chunk) const override;
  bool take(const SweepChunk& chunk) override { return sink_.write(chunk.rows); }
  void begin(std::string_view shardLine) override;
  void add(const LaunchTexts& texts, const FlightParameters& parameters, const ThrowSummary& summary) override;
  void addRead(const ReadRow& row, std::string_view line) override;
  bool addLine(std::string_view line) override;
  bool full() const override;
  bool flush() override;
  void discard() override { text_.clear(); }
  const std::string& error() const override { return sink_.error(); }

 private:
  RowSink& sink_;
  RowFormat format_;
  std::optional<std::string> linkBase_;
  std::string text_;
};

}  // namespace boomerang
