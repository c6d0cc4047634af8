// The readout of the program's run: one report for every state the run
// reaches, before it is drawn, and at the end the figures of the tools'
// summary of the same throw with a verdict in words.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/FlightRun.h"
#include "app/Readout.h"
#include "console/Console.h"
#include "flight/ThrowSummary.h"
#include "formats/SummaryFormat.h"
#include "support/FakeHost.h"
#include "support/Throws.h"

namespace boomerang {
namespace {

using testing::throwOf;

// Keeps every report, and how many polls had been made when it came.
class ReportingHost : public testing::FakeHost, public ProgramObserver {
 public:
  using FakeHost::FakeHost;
  void flightReport(const FlightReport& report) override {
    reports.push_back(report);
    pollsAtReport.push_back(polls());
  }
  std::vector<FlightReport> reports;
  std::vector<int> pollsAtReport;
};

// The run's reports, a key ending it after `keyAfterPolls` polls (or, with
// -1, only after the landing); `pollsAtReport`, when given, receives how many
// polls came before each report.
std::vector<FlightReport> flown(const FlightParameters& parameters, PlotMode mode, int keyAfterPolls = -1,
                                std::vector<int>* pollsAtReport = nullptr) {
  ReportingHost host;
  if (keyAfterPolls >= 0) host.typeAfterPolls("x", keyAfterPolls);
  host.type("x");  // leaves the finished plot
  Console console(host);
  runFlight(console, parameters, mode, host);
  if (pollsAtReport != nullptr) *pollsAtReport = host.pollsAtReport;
  return host.reports;
}

std::string row(const FlightParameters& parameters, const ThrowSummary& summary) {
  return summaryRow(RowFormat::Json, launchTexts(parameters), summary);
}

TEST(ReadoutTest, EveryStateIsReportedBeforeItIsDrawn) {
  for (const PlotMode mode : {PlotMode::Perspective, PlotMode::FourView}) {
    std::vector<FlightState> path;
    flyThrow(FlightParameters{}, mode, &path);
    std::vector<int> polls;
    const std::vector<FlightReport> reports = flown(FlightParameters{}, mode, -1, &polls);
    ASSERT_EQ(reports.size(), path.size());  // the launch and 74 steps
    for (std::size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].step, static_cast<int>(i));
      EXPECT_EQ(reports[i].state.x, path[i].x);
      EXPECT_EQ(reports[i].state.z, path[i].z);
      // Before the poll that follows its drawing: the launch before any,
      // state i after the 2i - 1 polls of the drawings before it.
      EXPECT_EQ(polls[i], i == 0 ? 0 : 2 * static_cast<int>(i) - 1);
      EXPECT_EQ(reports[i].finished(), i + 1 == reports.size());
      EXPECT_EQ(reports[i].verdict.has_value(), i + 1 == reports.size());
    }
  }
}

TEST(ReadoutTest, TheEndGivesTheToolsSummaryAndAVerdict) {
  struct Case {
    const char* what;
    FlightParameters parameters;
    FlightReport::Phase phase;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      {"the default throw comes back", FlightParameters{}, FlightReport::Phase::Landed, "Came back to 1.2 m at 6.6 s"},
      {"a flat throw lands away", throwOf(32, 0, 0, 7), FlightReport::Phase::Landed, "Landed 25.1 m away"},
      {"a long throw", throwOf(35, 15, 10, 10), FlightReport::Phase::Landed, "Landed 25.7 m away"},
      {"no speed", throwOf(0, 15, 10, 7), FlightReport::Phase::Failed, "Stopped at 0.0 s by a division by zero"},
  };
  for (const Case& c : cases) {
    for (const PlotMode mode : {PlotMode::Perspective, PlotMode::FourView}) {
      SCOPED_TRACE(std::string(c.what) + (mode == PlotMode::FourView ? ", four views" : ""));
      const std::vector<FlightReport> reports = flown(c.parameters, mode);
      ASSERT_FALSE(reports.empty());
      const FlightReport& last = reports.back();
      EXPECT_EQ(last.phase, c.phase);
      EXPECT_EQ(row(c.parameters, last.summary), row(c.parameters, flyThrow(c.parameters, mode)));
      EXPECT_EQ(last.verdict, c.verdict);
    }
  }
}

TEST(ReadoutTest, AKeyInTheAirAbandonsWithTheFiguresSoFar) {
  for (const PlotMode mode : {PlotMode::Perspective, PlotMode::FourView}) {
    // The eleventh poll follows the drawing of state 5, after its step.
    const std::vector<FlightReport> reports = flown(FlightParameters{}, mode, 10);
    ASSERT_EQ(reports.size(), 7U);  // the launch, steps 1 to 5, the abandon
    const FlightReport& last = reports.back();
    EXPECT_EQ(last.phase, FlightReport::Phase::Abandoned);
    std::vector<FlightState> path;
    flyThrow(FlightParameters{}, mode, &path);
    ThrowSummarizer expected(path[0]);
    for (int i = 1; i <= 5; ++i) expected.add(path[static_cast<std::size_t>(i)]);
    EXPECT_EQ(row(FlightParameters{}, last.summary), row(FlightParameters{}, expected.abandon()));
    EXPECT_EQ(last.verdict, "Abandoned at 0.5 s");
    EXPECT_NE(row(FlightParameters{}, last.summary).find("\"outcome\":\"abandoned\""), std::string::npos);
  }
  // A key typed ahead abandons right after the launch drawing.
  const std::vector<FlightReport> atOnce = flown(FlightParameters{}, PlotMode::Perspective, 0);
  ASSERT_EQ(atOnce.size(), 2U);
  EXPECT_EQ(atOnce.back().verdict, "Abandoned at 0.0 s");
}

TEST(ReadoutTest, LinesSayTheLaunchValuesThenTheFlight) {
  const std::vector<FlightReport> reports = flown(throwOf(32, 15, 10, 7.5F), PlotMode::Perspective);
  const std::vector<std::string> launch = {"Velocity 32 m/s", "Aim 15\u00b0", "Tilt 10\u00b0", "Lay-down 7.5\u00b0",
                                           "View 30\u00b0"};
  const FlightReport& start = reports.front();
  ASSERT_EQ(start.lines.size(), kLaunchLines + 3);
  EXPECT_EQ(std::vector<std::string>(start.lines.begin(), start.lines.begin() + kLaunchLines), launch);
  EXPECT_EQ(start.lines[5], "Time 0.0 s");
  EXPECT_EQ(start.lines[6], "Height 2.0 m");
  EXPECT_EQ(start.lines[7], "Distance 0.0 m");
  const FlightReport& tenth = reports[10];
  EXPECT_EQ(tenth.lines[5], "Time 1.0 s");
  char height[32];
  std::snprintf(height, sizeof height, "Height %.1f m", tenth.state.z.toDouble());
  EXPECT_EQ(tenth.lines[6], height);

  const std::vector<FlightReport> defaults = flown(FlightParameters{}, PlotMode::Perspective);
  const FlightReport& end = defaults.back();
  EXPECT_EQ(std::vector<std::string>(end.lines.begin() + kLaunchLines, end.lines.end()),
            (std::vector<std::string>{"Flight time 7.4 s", "Highest 7.8 m at 1.2 s", "Closest return 1.2 m at 6.6 s",
                                      "Touch-down 5.4 m away at 7.3 s"}));
}

TEST(ReadoutTest, FiguresToATenth) {
  struct Case {
    double value;
    std::string metres, seconds;
  };
  for (const Case& c : {Case{6.06, "6.1 m", "6.1 s"}, Case{7.4, "7.4 m", "7.4 s"}, Case{0, "0.0 m", "0.0 s"},
                        Case{-0.04, "0.0 m", "0.0 s"}, Case{-2.46, "-2.5 m", "-2.5 s"}, Case{123.45, "123.5 m", "123.5 s"}}) {
    EXPECT_EQ(metresText(c.value), c.metres) << c.value;
    EXPECT_EQ(secondsText(c.value), c.seconds) << c.value;
  }
}

TEST(ReadoutTest, JsonCarriesTheTextsForThePage) {
  FlightReport report;
  report.lines = {"Aim 15\u00b0", "say \"hi\"\\", std::string("tab\t")};
  EXPECT_EQ(readoutJson(report), "{\"lines\":[\"Aim 15\u00b0\",\"say \\\"hi\\\"\\\\\",\"tab\\u0009\"],"
                                 "\"verdict\":null,\"finished\":false}");
  report.phase = FlightReport::Phase::Landed;
  report.verdict = "Landed 6.1 m away";
  report.lines.clear();
  EXPECT_EQ(readoutJson(report), "{\"lines\":[],\"verdict\":\"Landed 6.1 m away\",\"finished\":true}");
}

}  // namespace
}  // namespace boomerang
