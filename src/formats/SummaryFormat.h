// A throw's summary as the tools, the readout and Python write it: the launch
// values (velocity, aim, tilt, lay down) and then the summary's fields, as a
// CSV row or a JSON object. CSV leaves what is not known empty, JSON gives it
// as null; the outcome and the fault are words. Every figure has
// kFigureDigits significant digits (NumberText.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "flight/FlightParameters.h"
#include "flight/ThrowSummary.h"

namespace boomerang {

enum class RowFormat { Csv, Json };

// The launch values as a row writes them, when they are not the figures of
// the parameters (the shortest decimals of refined throws, rows read back).
using LaunchTexts = std::array<std::string, 4>;

// Each launch value as a figure.
LaunchTexts launchTexts(const FlightParameters& parameters);

// The CSV header line, with its line end.
std::string summaryCsvHeader();
inline const std::string kCsvHeader = summaryCsvHeader();

// Appends the row without a line end; JSON as one object. The launch values
// are written as figures, or as the texts given.
void appendSummaryRow(std::string& out, RowFormat format, const FlightParameters& launch, const ThrowSummary& summary);
void appendSummaryRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary);
std::string summaryRow(RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary);

// Appends the JSON object's fields without the braces, for a caller that
// adds more.
void appendSummaryJsonFields(std::string& out, const FlightParameters& launch, const ThrowSummary& summary);

// The fields of a summary row as the tools' help gives them, lines of at
// most 78 columns, each with its line end.
extern const char* const kSummaryFieldsHelp;

// "landed", "failed", "unfinished" or "abandoned".
std::string_view outcomeName(ThrowSummary::Outcome outcome);

}  // namespace boomerang
