// Rows of the explorer: a failed throw says "failed:<fault>" and leaves empty
// (CSV) or null (JSON) what it never reached.
#include "tools/explore/ThrowRow.h"

#include <optional>

#include "flight/LaunchValues.h"

namespace boomerang {

namespace {

constexpr const char* kFieldNames[] = {"velocity", "aim",      "tilt",     "layDown",    "outcome",
                                       "steps",    "flips",    "maxHeight", "landingX",  "landingY",
                                       "landingZ", "flightTime", "returnDistance", "returnStep"};

std::string outcomeText(const ThrowSummary& summary) {
  switch (summary.outcome) {
    case ThrowSummary::Outcome::Landed: return "landed";
    case ThrowSummary::Outcome::Unfinished: return "unfinished";
    case ThrowSummary::Outcome::Failed: break;
  }
  return "failed:" + std::string(faultMessage(*summary.fault));
}

}  // namespace

LaunchTexts launchTexts(const FlightParameters& parameters) {
  LaunchTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = formatValue((parameters.*kThrowValues[i].member).toDouble());
  return texts;
}

void appendRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  // Every field as text; nullopt for what is not known. Only the outcome is a string.
  std::array<std::optional<std::string>, 14> fields;
  for (std::size_t i = 0; i < 4; ++i) fields[i] = launch[i];
  fields[4] = outcomeText(summary);
  fields[5] = std::to_string(summary.steps);
  fields[6] = std::to_string(summary.flips.size());
  fields[7] = formatValue(summary.maxHeight);
  if (summary.landing) {
    fields[8] = formatValue(summary.landing->x);
    fields[9] = formatValue(summary.landing->y);
    fields[10] = formatValue(summary.landing->z);
  }
  fields[11] = formatValue(summary.flightTime);
  if (summary.closestReturn) {
    fields[12] = formatValue(summary.closestReturn->distance);
    fields[13] = std::to_string(summary.closestReturn->step);
  }

  if (format == RowFormat::Csv) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ',';
      if (fields[i]) out += *fields[i];
    }
  } else {
    out += '{';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ',';
      out += '"';
      out += kFieldNames[i];
      out += "\":";
      if (!fields[i]) {
        out += "null";
      } else if (i == 4) {
        out += '"' + *fields[i] + '"';
      } else {
        out += *fields[i];
      }
    }
    out += '}';
  }
  out += '\n';
}

}  // namespace boomerang
