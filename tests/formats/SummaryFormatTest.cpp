// The summary's rows and the JSON strings: one layout in CSV and JSON, the
// rows of a seeded sweep of made-up summaries as printf wrote them field by
// field, and the escapes of a JSON string.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "formats/Json.h"
#include "formats/SummaryFormat.h"

namespace boomerang {
namespace {

// Keeps empty fields: the list starts with one empty part and a comma opens the next, so "a,,b"
// gives "a", "" and "b", and a trailing comma leaves an empty last part. It knows no quoting, so
// it suits only rows whose fields hold no comma themselves.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Rebuilds the JSON row from the CSV header and row, so a difference in names, order or number
// text between the two formats shows up. The rebuilding puts quotes around the word landed alone,
// so the throw flown here has to land: another outcome or a fault message would go in bare and the
// comparison would fail.
TEST(SummaryFormatTest, RowsHaveOneLayoutInCsvAndJson) {
  const ThrowSummary s = flyThrow(FlightParameters{}, PlotMode::Perspective);
  const std::string csv = summaryRow(RowFormat::Csv, launchTexts(FlightParameters{}), s);
  const std::string json = summaryRow(RowFormat::Json, launchTexts(FlightParameters{}), s);
  // Field by field, the header's names with the CSV's values.
  const std::vector<std::string> names = split(summaryCsvHeader().substr(0, summaryCsvHeader().size() - 1));
  const std::vector<std::string> values = split(csv);
  // Has to stop the test when the counts differ, since the loop below indexes values by the
  // position of a name.
  ASSERT_EQ(names.size(), values.size());
  std::string expected = "{";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) expected += ',';
    expected += '"';
    expected += names[i];
    expected += "\":";
    if (values[i].empty()) {
      expected += "null";
    } else if (values[i] == "landed") {
      expected += '"';
      expected += values[i];
      expected += '"';
    } else {
      expected += values[i];
    }
  }
  EXPECT_EQ(json, expected + "}");
}

// Velocity 0 faults before a step is completed. The CSV row then ends in six commas after
// flightTime, one for each landing and return field, so it still has its 17 columns; JSON keeps
// the same names with null.
TEST(SummaryFormatTest, AFailedThrowLeavesWhatItNeverReachedEmpty) {
  FlightParameters still;
  still.velocity = 0;
  const ThrowSummary none = flyThrow(still, PlotMode::Perspective);
  EXPECT_EQ(summaryRow(RowFormat::Csv, launchTexts(still), none), "0,15,10,7,failed,Division by zero,0,0,2,0,0,,,,,,");
  // The bracket already in the buffer must survive, because appendSummaryRow adds to the end of
  // what it is given.
  std::string out = "[";
  appendSummaryRow(out, RowFormat::Json, still, none);
  EXPECT_EQ(out, "[{\"velocity\":0,\"aim\":15,\"tilt\":10,\"layDown\":7,\"outcome\":\"failed\","
                 "\"fault\":\"Division by zero\",\"steps\":0,\"flips\":0,\"maxHeight\":2,\"maxHeightTime\":0,"
                 "\"flightTime\":0,\"landingX\":null,\"landingY\":null,\"landingTime\":null,"
                 "\"landingDistance\":null,\"returnDistance\":null,\"returnTime\":null}");
}

// A row as printf wrote it: each field its own %.9g text.
std::string printfRow(RowFormat format, const FlightParameters& p, const ThrowSummary& s) {
  // Gives an optional so that a number and none can be the two branches of one conditional below.
  // A long %.9g text such as -1.23456789e-308 has 16 characters, so 32 leaves room for the
  // terminating null.
  const auto number = [](double value) -> std::optional<std::string> {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
  };
  const std::optional<std::string> none;
  struct Field {
    const char* name;
    std::optional<std::string> text;
    bool quoted;
  };
  const Field fields[] = {
      {"velocity", number(p.velocity.toDouble()), false},
      {"aim", number(p.aim.toDouble()), false},
      {"tilt", number(p.tilt.toDouble()), false},
      {"layDown", number(p.layDown.toDouble()), false},
      {"outcome", std::string(outcomeName(s.outcome)), true},
      {"fault", s.fault ? std::optional(std::string(faultMessage(*s.fault))) : none, true},
      {"steps", std::to_string(s.steps), false},
      {"flips", std::to_string(s.flips), false},
      {"maxHeight", number(s.maxHeight), false},
      {"maxHeightTime", number(s.maxHeightTime), false},
      {"flightTime", number(s.flightTime), false},
      {"landingX", s.landing ? number(s.landing->x) : none, false},
      {"landingY", s.landing ? number(s.landing->y) : none, false},
      {"landingTime", s.landing ? number(s.landing->time) : none, false},
      {"landingDistance", s.landing ? number(s.landing->distance) : none, false},
      {"returnDistance", s.closestReturn ? number(s.closestReturn->distance) : none, false},
      {"returnTime", s.closestReturn ? number(s.closestReturn->time) : none, false},
  };
  const bool json = format == RowFormat::Json;
  std::string out = json ? "{" : "";
  for (const Field& field : fields) {
    // The loop variable is a reference into the array, so its address equals fields at the first
    // element only. Iterating by value would put a comma before the first field too.
    if (&field != fields) out += ',';
    if (json) out += std::string("\"") + field.name + "\":";
    if (!field.text) {
      if (json) out += "null";
    } else {
      out += json && field.quoted ? '"' + *field.text + '"' : *field.text;
    }
  }
  return json ? out + "}" : out;
}

TEST(SummaryFormatTest, SeededSummariesGiveTheRowsPrintfGave) {
  std::mt19937_64 random(27);
  const auto anyDouble = [&] {
    switch (random() % 3) {
      // The mask keeps the sign and the 52 fraction bits; the exponent is drawn from 1 to 2046,
      // which leaves out 0 (zero and subnormals) and 2047 (infinities and NaNs).
      case 0: return std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFU) | ((random() % 2046 + 1) << 52));  // finite
      // Clearing the sign and the lowest exponent bit means the exponent can't be 255, so the
      // float is finite and not negative.
      case 1: return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFU));
      default: return static_cast<double>(random() % 100000) / 10;
    }
  };
  // The same trick with the sign bit kept: bit 23 is cleared, so the exponent is even and at most
  // 254.
  const auto anySingle = [&] { return Single(std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0xFF7FFFFFU)); };
  std::string rows;
  for (int i = 0; i < 50000; ++i) {
    FlightParameters p;
    p.velocity = anySingle();
    p.aim = anySingle();
    p.tilt = anySingle();
    p.layDown = anySingle();
    ThrowSummary s;
    // Outcome, fault, landing and return are drawn independently, so a field's presence has to
    // decide what is written, not the outcome.
    s.outcome = static_cast<ThrowSummary::Outcome>(random() % 4);
    if (random() % 4 == 0) s.fault = static_cast<FaultKind>(random() % 3);
    s.steps = static_cast<int>(random() % 10001);
    s.flips = static_cast<int>(random() % 100);
    s.maxHeight = anyDouble();
    s.maxHeightTime = anyDouble();
    s.flightTime = anyDouble();
    // The minus sign brings in negative values that two of the three kinds never draw; a drawn 0
    // becomes -0, which printf writes as "-0".
    if (random() % 3 != 0) s.landing = TouchDown{anyDouble(), -anyDouble(), anyDouble(), anyDouble()};
    if (random() % 3 != 0) s.closestReturn = ClosestReturn{anyDouble(), anyDouble()};
    const RowFormat format = i % 2 == 0 ? RowFormat::Csv : RowFormat::Json;
    // Row after row into one buffer, as a chunk of the explorer's rows.
    const std::size_t start = rows.size();
    appendSummaryRow(rows, format, p, s);
    ASSERT_EQ(rows.substr(start), printfRow(format, p, s)) << i;
    // The other way to a row, from launch texts made beforehand, must give the same bytes as
    // appending from the parameters.
    ASSERT_EQ(summaryRow(format, launchTexts(p), s), printfRow(format, p, s)) << i;
    // Lets the buffer grow past 65536 characters before it is emptied, so rows are appended at
    // many different offsets.
    if (rows.size() > (1 << 16)) rows.clear();
  }
}

TEST(SummaryFormatTest, HelpLinesFitTheTerminal) {
  const std::string help = kSummaryFieldsHelp;
  ASSERT_FALSE(help.empty());
  // The loop below measures only text that a newline ends, so without this check an overlong last
  // line could go unnoticed.
  EXPECT_EQ(help.back(), '\n');
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 78U) << help.substr(start, end - start);
  }
  // Ties the help text to kStepLimit: changing the constant without the sentence fails here.
  EXPECT_NE(help.find("after " + std::to_string(kStepLimit) + " steps"), std::string::npos);
}

TEST(SummaryFormatTest, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {std::string("\0\x01\t\n\x1f", 5), "\"\\u0000\\u0001\\u0009\\u000a\\u001f\""},
      {"\x7f delete and \u00b0 stay", "\"\x7f delete and \u00b0 stay\""},
      {"a/b", "\"a/b\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jsonString(c.text), c.json);
    std::string out = "x";
    appendJsonString(out, c.text);
    EXPECT_EQ(out, "x" + c.json);
  }
  EXPECT_EQ(jsonStrings({"a", "b\""}), "[\"a\",\"b\\\"\"]");
  EXPECT_EQ(jsonStrings({}), "[]");
  // A missing string is the bare word null, without quotes, and so differs from the text "null".
  EXPECT_EQ(jsonStringOrNull(std::nullopt), "null");
}

}  // namespace
}  // namespace boomerang
