// The rows as text.
#include "tools/explore/Rows.h"

#include "formats/Json.h"
#include "tools/explore/ThrowLink.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {

namespace {

constexpr std::size_t kRowsPerWrite = 1 << 16;  // bytes of rows gathered before a write

// Appends the link, as one more field at the end of a CSV row.
void appendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void TextRows::ready(const Grid& grid, SweepChunk& chunk) const {
  for (std::size_t i = 0; i < chunk.summaries.size(); ++i) {
    appendRow(chunk.rows, format_, grid.at(chunk.first + i), chunk.summaries[i]);
  }
}

void TextRows::begin(std::string_view shardLine) {
  text_.append(shardLine);
  if (format_ != RowFormat::Csv) return;
  if (!linkBase_) {
    text_ += kCsvHeader;
  } else {
    text_.append(kCsvHeader, 0, kCsvHeader.size() - 1);
    text_ += ",link\n";
  }
}

void TextRows::add(const LaunchTexts& texts, const FlightParameters& parameters, const ThrowSummary& summary) {
  appendSummaryRow(text_, format_, texts, summary);
  if (linkBase_) {
    const std::string link = throwLink(*linkBase_, parameters);
    if (format_ == RowFormat::Csv) {
      text_ += ',';
      appendCsvField(text_, link);
    } else {
      text_.pop_back();  // the object's closing brace, after the link
      text_.append(",\"link\":");
      appendJsonString(text_, link);
      text_ += '}';
    }
  }
  text_ += '\n';
}

void TextRows::addRead(const ReadRow& row, std::string_view line) {
  // A CSV row read is as the explorer writes it, to the byte.
  if (format_ == RowFormat::Csv && !linkBase_) {
    text_.append(line);
    text_ += '\n';
  } else {
    add(row.launch, row.parameters, row.summary);
  }
}

bool TextRows::addLine(std::string_view line) {
  if (format_ == RowFormat::Csv && !linkBase_) {
    text_.append(line);
    text_ += '\n';
    return true;
  }
  std::string why;
  const std::optional<ReadRow> row = readRow(line, why);
  if (!row) return false;
  add(row->launch, row->parameters, row->summary);
  return true;
}

bool TextRows::full() const { return text_.size() >= kRowsPerWrite; }

bool TextRows::flush() {
  const bool written = sink_.write(text_);
  text_.clear();
  return written;
}

}  // namespace boomerang
