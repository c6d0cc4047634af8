// The summary's fields written once, in their order, by one template over
// what is written: the names for the header, a CSV row or JSON fields.
#include "formats/SummaryFormat.h"

#include <string>

#include "flight/LaunchValues.h"
#include "formats/NumberText.h"

namespace boomerang {

namespace {

// Each field in its turn: the launch value `launch` gives as `i`, a word, a
// whole number, a figure, or nothing known.
template <class Out, class Launch>
void writeFields(Out& out, const Launch& launch, const ThrowSummary& s) {
  // The index goes along with the name because the writer, not this loop, looks the value up: in
  // the parameters through a member pointer, or in the texts by position. LaunchTexts therefore
  // needs an entry for each of kThrowValues, in the same order.
  for (std::size_t i = 0; i < kThrowValues.size(); ++i) out.launch(kThrowValues[i].field, launch, i);
  out.word("outcome", outcomeName(s.outcome));
  // Both branches write the same name, so a row has the same fields whether or not there was a
  // fault.
  if (s.fault) {
    out.word("fault", faultMessage(*s.fault));
  } else {
    out.none("fault");
  }
  out.whole("steps", s.steps);
  out.whole("flips", s.flips);
  out.figure("maxHeight", s.maxHeight);
  out.figure("maxHeightTime", s.maxHeightTime);
  out.figure("flightTime", s.flightTime);
  // Here `figures` is the optional the figure came from, tested only for presence; when it is
  // empty the figure passed is ignored.
  const auto figureOf = [&out](std::string_view name, const auto& figures, double figure) {
    if (figures) {
      out.figure(name, figure);
    } else {
      out.none(name);
    }
  };
  // The default stands in so that the members can be read without a landing. Its values never
  // reach the output, since figureOf tests s.landing itself.
  const TouchDown landing = s.landing.value_or(TouchDown{});
  figureOf("landingX", s.landing, landing.x);
  figureOf("landingY", s.landing, landing.y);
  figureOf("landingTime", s.landing, landing.time);
  figureOf("landingDistance", s.landing, landing.distance);
  const ClosestReturn closest = s.closestReturn.value_or(ClosestReturn{});
  figureOf("returnDistance", s.closestReturn, closest.distance);
  figureOf("returnTime", s.closestReturn, closest.time);
}

// The names alone, separated by commas.
class NameWriter {
 public:
  explicit NameWriter(std::string& out) : out_(out) {}
  // A template, because the header needs no launch values and so takes them in either form.
  template <class Launch>
  void launch(std::string_view name, const Launch&, std::size_t) { add(name); }
  void word(std::string_view name, std::string_view) { add(name); }
  void whole(std::string_view name, int) { add(name); }
  void figure(std::string_view name, double) { add(name); }
  void none(std::string_view name) { add(name); }

 private:
  void add(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_.append(name);
  }
  std::string& out_;
  bool first_ = true;
};

// The values, as CSV fields or JSON members.
class ValueWriter {
 public:
  // The first-field flag belongs to the writer, not to the string: a new writer puts no comma
  // before its first field, even when `out` already holds text.
  ValueWriter(std::string& out, RowFormat format) : out_(out), json_(format == RowFormat::Json) {}
  void launch(std::string_view name, const FlightParameters& parameters, std::size_t i) {
    figure(name, (parameters.*kThrowValues[i].member).toDouble());
  }
  // The text goes in as it stands, without quotes, so for JSON it must already be a valid number.
  void launch(std::string_view name, const LaunchTexts& texts, std::size_t i) {
    start(name);
    out_ += texts[i];
  }
  // Nothing is escaped: a word must hold no quote or backslash for JSON, and no comma for CSV.
  void word(std::string_view name, std::string_view word) {
    start(name);
    if (json_) out_ += '"';
    out_.append(word);
    if (json_) out_ += '"';
  }
  void whole(std::string_view name, int value) {
    start(name);
    appendWhole(out_, value);
  }
  void figure(std::string_view name, double value) {
    start(name);
    appendFigure(out_, value);
  }
  // In CSV the comma from start() is the whole field, which keeps later columns in place: a landed
  // throw without a fault after 120 steps reads landed,,120 there, and
  // "outcome":"landed","fault":null,"steps":120 in JSON.
  void none(std::string_view name) {
    start(name);
    if (json_) out_.append("null");
  }

 private:
  // Runs exactly once per field, before its value. The name is written only for JSON; in CSV the
  // order alone identifies a value.
  void start(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    if (json_) {
      out_ += '"';
      out_.append(name);
      out_.append("\":");
    }
  }
  std::string& out_;
  bool json_;
  bool first_ = true;
};

// Shared by the public functions that write a whole row; Launch selects the ValueWriter overload
// that writes the launch values. It appends, so rows can be gathered in one string, and the caller
// adds the line ends.
template <class Launch>
void appendRow(std::string& out, RowFormat format, const Launch& launch, const ThrowSummary& summary) {
  if (format == RowFormat::Json) out += '{';
  ValueWriter writer(out, format);
  writeFields(writer, launch, summary);
  if (format == RowFormat::Json) out += '}';
}

// Built on the first call and kept in a static, because kSummaryFieldsHelp points into its
// characters: the string must not be changed afterwards.
const std::string& summaryFieldsHelp() {
  static const std::string text = [] {
    // These numbers come from constants, so the help follows when they change; a longer number
    // also lengthens its line, which has to stay within 78 columns.
    const std::string limit = std::to_string(kStepLimit);
    const std::string step = figureText(kStepSeconds) + " s";
    return "  velocity, aim, tilt, layDown  the launch values\n"
           "  outcome          landed; failed (the flight model cannot carry the throw\n"
           "                   on); or unfinished (in the air after " + limit + " steps)\n"
           "  fault            why a failed throw stopped: Division by zero, Overflow or\n"
           "                   Illegal function call\n"
           "  steps            the states after the launch, one every " + step + "\n"
           "  flips            how many steps flipped the orientation\n"
           "  maxHeight, maxHeightTime  the highest state and when it is reached\n"
           "  flightTime       the time of the last state: steps times " + step + "\n"
           "  landingX, landingY, landingTime  the touch-down: where the last segment\n"
           "                   of the path (straight from the last state above the\n"
           "                   ground to the first one on or below it) reaches z = 0\n"
           "  landingDistance  on the ground, from below the launch point to the\n"
           "                   touch-down\n"
           "  returnDistance, returnTime  the closest return: the nearest the path\n"
           "                   (straight segments between states, ending at the\n"
           "                   touch-down) comes to the launch point after the point\n"
           "                   of the path farthest from it, the time interpolated on\n"
           "                   its segment; none if nothing follows that point\n"
           "  Distances in metres, times in seconds; " + std::to_string(kFigureDigits) +
           " significant digits. What a throw\n"
           "  never reached is null in JSON and empty in CSV.\n";
  }();
  return text;
}

}  // namespace

// Set by a call during static initialisation, so initialisers of statics in other source files
// must not rely on it.
const char* const kSummaryFieldsHelp = summaryFieldsHelp().c_str();

// The views refer to string literals and so stay valid for the whole run.
std::string_view outcomeName(ThrowSummary::Outcome outcome) {
  switch (outcome) {
    case ThrowSummary::Outcome::Landed: return "landed";
    case ThrowSummary::Outcome::Failed: return "failed";
    case ThrowSummary::Outcome::Unfinished: return "unfinished";
    case ThrowSummary::Outcome::Abandoned: return "abandoned";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "unfinished";
}

LaunchTexts launchTexts(const FlightParameters& parameters) {
  LaunchTexts texts;
  // Runs over the four texts and reads kThrowValues at the same index, so that list must have at
  // least four entries.
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = figureText((parameters.*kThrowValues[i].member).toDouble());
  return texts;
}

std::string summaryCsvHeader() {
  std::string header;
  NameWriter writer(header);
  // Empty values are enough: NameWriter ignores them, and a missing value reports its name through
  // none(). Going through writeFields keeps the header's columns in step with the rows.
  writeFields(writer, LaunchTexts{}, ThrowSummary{});
  return header + '\n';
}

void appendSummaryRow(std::string& out, RowFormat format, const FlightParameters& launch, const ThrowSummary& summary) {
  appendRow(out, format, launch, summary);
}

void appendSummaryRow(std::string& out, RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  appendRow(out, format, launch, summary);
}

std::string summaryRow(RowFormat format, const LaunchTexts& launch, const ThrowSummary& summary) {
  std::string out;
  appendRow(out, format, launch, summary);
  return out;
}

// No comma is written before the first field or after the last, so a caller with members of its
// own on either side must add them.
void appendSummaryJsonFields(std::string& out, const FlightParameters& launch, const ThrowSummary& summary) {
  ValueWriter writer(out, RowFormat::Json);
  writeFields(writer, launch, summary);
}

}  // namespace boomerang
