// The whole program run from key scripts, with its screens compared against
// reviewed golden dumps. BOOMERANG_UPDATE_GOLDEN=1 writes the dumps afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/DisplayDump.h"
#include "host/headless/HeadlessHost.h"
#include "support/ScreenText.h"
#include "support/WholeFile.h"

namespace boomerang {
namespace {

using Kind = ProgramOutcome::Kind;

// Compares the dump with its golden file line by line, so that a failure
// names the first row that differs.
void expectGolden(const std::string& name, const Display& display) {
  const std::string path = std::string(BOOMERANG_GOLDEN_DIR) + "/" + name + ".txt";
  const std::string actual = dumpDisplay(display);
  // The pointer is tested first because getenv gives null for an unset variable. Only the exact
  // value "1" selects updating, and that path returns before anything is compared.
  if (const char* update = std::getenv("BOOMERANG_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    // Binary mode keeps the line ends as the dump has them, so the golden files do not differ
    // between platforms.
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  const std::string expected = testing::readWholeFile(path);
  // With an empty golden text the loop below would not run even once, so this case has to fail
  // with its own message.
  ASSERT_FALSE(expected.empty()) << "no golden dump " << path;
  std::istringstream a(actual);
  std::istringstream e(expected);
  std::string actualLine;
  std::string expectedLine;
  // The golden text drives the loop, and the first mismatch leaves the function, so one shifted
  // row does not produce a failure for each row after it.
  for (int line = 1; std::getline(e, expectedLine); ++line) {
    ASSERT_TRUE(std::getline(a, actualLine)) << name << ": the dump ends before line " << line;
    ASSERT_EQ(actualLine, expectedLine) << name << ": line " << line;
  }
  // The loop stops when the golden text runs out, so surplus lines in the dump show up only here.
  EXPECT_FALSE(std::getline(a, actualLine)) << name << ": the dump goes on after the golden one";
}

using testing::rowText;

// One row of the table: name is both the golden file's base name and the source of the test name,
// script holds the keys, and outcome is how the run must end.
struct Screen {
  const char* name;
  const char* script;
  Kind outcome;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter readably instead of as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name << " '" << screen.script << "'"; }

class GoldenScreenTest : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenScreenTest, MatchesItsGoldenDump) {
  const Screen& screen = GetParam();
  const HeadlessRun run = runHeadless(screen.script);
  // This check does not stop the test, so a wrong outcome still gets its screen compared, which
  // helps to find where the run went astray.
  EXPECT_EQ(run.outcome.kind, screen.outcome);
  expectGolden(screen.name, run.display);
}

// Each script ends where the program waits for the next key.
const Screen kScreens[] = {
    {"page1", "", Kind::HostStopped},
    {"page2", "x", Kind::HostStopped},
    {"menu", "xx", Kind::HostStopped},
    {"entry-insert-mode", "xx241<Left><Ins>", Kind::HostStopped},
    {"entry-redo-overflow", "xx3abc<Enter>1E39<Enter>", Kind::HostStopped},
    {"entry-rejected-value", "xx150.5<Enter>", Kind::HostStopped},
    {"menu-after-entries", "xx112.5<Enter>2-1<Enter>0<Enter>5<Enter>", Kind::HostStopped},
    {"plot-3d-default", "xx6", Kind::HostStopped},
    {"plot-4view-default", "xx7", Kind::HostStopped},
    {"plot-3d-lay-down-50", "xx450<Enter>6", Kind::HostStopped},
    {"plot-4view-aim-45-tilt-45-lay-down-50", "xx245<Enter>345<Enter>450<Enter>7", Kind::HostStopped},
    {"plot-3d-241-steps", "xx135<Enter>410<Enter>6", Kind::HostStopped},
    {"plot-3d-view-angle-0", "xx50<Enter>6", Kind::HostStopped},
    {"plot-velocity-0-stopped", "xx10<Enter>6", Kind::HostStopped},
    {"break-during-entry", "xx13<CtrlC>", Kind::Break},
};

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "plot-3d-default" becomes "plot_3d_default". The golden file keeps
                           // its hyphens, because expectGolden gets the unchanged name. Two names
                           // that differ only in - and _ would collide.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(EndToEndTest, NineEndsTheProgramWithStatusZero) {
  // The two x keys pass the opening pages, and the 9 is then read by the menu.
  const HeadlessRun run = runHeadless("xx9");
  EXPECT_EQ(run.outcome.kind, Kind::Normal);
  EXPECT_EQ(run.outcome.exitStatus(), 0);
}

TEST(EndToEndTest, AnyKeyAfterTheLandingOnlyReturnsToTheMenu) {
  // The 9 and <CtrlBreak> tell the most: had the menu read the 9, the run would end as Normal, and
  // a break would end it as Break. HostStopped shows that the key was used up by the wait after
  // the landing.
  for (const char* key : {"9", "6", "<F1>", "<CtrlBreak>"}) {
    const HeadlessRun run = runHeadless(std::string("xx6") + key);
    EXPECT_EQ(run.outcome.kind, Kind::HostStopped) << key;
    EXPECT_EQ(rowText(run.display, 23), "              9.  EXIT") << key;
  }
}

TEST(EndToEndTest, AKeyAbandonsAFlightAndTheMenuTakesTheNextKey) {
  // The x ends the flight after 21 drawings; the 9 is then read by the menu.
  const HeadlessRun run = runHeadless("xx6<poll 20>x9");
  EXPECT_EQ(run.outcome.kind, Kind::Normal);
  // No key follows the x, so the run stops at the menu, where the text screen and the default
  // velocity of 32 can be checked.
  const HeadlessRun stopped = runHeadless("xx7<poll 5>x");
  EXPECT_EQ(stopped.outcome.kind, Kind::HostStopped);
  EXPECT_EQ(stopped.display.screenKind, ScreenKind::Text);
  EXPECT_EQ(rowText(stopped.display, 9), "              1.  VELOCITY       ( 32 )");
}

TEST(EndToEndTest, AStoppedFlightKeepsTheTypedValues) {
  // Read as 1, 0, Enter for the velocity, 2, 21.5, Enter for the aim, and 6 for the plot. Velocity
  // 0 stops the flight, and the x leads back to the menu.
  const HeadlessRun run = runHeadless("xx10<Enter>221.5<Enter>6x");
  EXPECT_EQ(rowText(run.display, 9), "              1.  VELOCITY       ( 0 )");
  EXPECT_EQ(rowText(run.display, 11), "              2.  AIM            ( 21.5 )");
}

TEST(EndToEndTest, BackspaceEscAndInsertModeThroughTheMenu) {
  // 3 5 Backspace -> 3; Esc starts again; 3 5 Left Ins 0 -> 305 ... too large
  // for the tilt, so it is asked again; then 4 Left Ins 2 -> 24.
  const HeadlessRun run = runHeadless("xx335<Backspace><Esc>35<Left><Ins>0<Enter>4<Left><Ins>2<Enter>");
  EXPECT_EQ(rowText(run.display, 13), "              3.  TILT           ( 24 )");
}

}  // namespace
}  // namespace boomerang
