// The start-up sequence and the instruction pages, through the whole program.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/InstructionPages.h"
#include "app/Program.h"
#include "app/ProgramObserver.h"
#include "app/Readout.h"
#include "support/FakeHost.h"
#include "support/ScreenText.h"

namespace boomerang {
namespace {

using testing::rowText;

// Runs the program with the keys until they run out; the final display.
struct Run {
  testing::FakeHost host;
  ProgramOutcome outcome;
  // Taken from `host`, so it may be read only while this Run is alive.
  const Display* display = nullptr;
};
// Returns the Run on the heap because `display` is a pointer obtained from the host inside it: the
// host must keep its address when the result is handed to the test. The scripted keys go in before
// runProgram, and the display is fetched only once the program has ended.
std::unique_ptr<Run> run(const std::vector<KeyString>& keys) {
  auto r = std::make_unique<Run>();
  r->host = testing::FakeHost(keys);
  r->outcome = runProgram(r->host);
  r->display = &r->host.finalDisplay();
  return r;
}

TEST(ProgramTest, PageOneFillsRowsTwoTo23AndLeavesTheCursorOnRow24) {
  // With no keys at all the program stops at its first wait, which leaves page one on the screen.
  const auto r = run({});
  EXPECT_EQ(r->outcome.kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(r->host.outcome().kind, ProgramOutcome::Kind::HostStopped);
  EXPECT_EQ(rowText(*r->display, 1), "");
  EXPECT_EQ(rowText(*r->display, 11), "     With the MENU you can change the five parameters that");
  EXPECT_EQ(rowText(*r->display, 17), "     graphics printer you can print the plot with Print Screen.");
  EXPECT_EQ(rowText(*r->display, 23), "                      (press any key to continue)");
  EXPECT_EQ(r->display->cursorRow, 24);
  EXPECT_EQ(r->display->cursorColumn, 1);
  for (const int blank : {4, 7, 10, 19, 20, 21, 22, 24, 25}) EXPECT_EQ(rowText(*r->display, blank), "") << blank;
  // The credits: three paragraphs of two lines, each line from five blanks.
  for (const int credit : {2, 3, 5, 6, 8, 9}) {
    const std::string line = rowText(*r->display, credit);
    // Six characters are enough to prove exactly five leading blanks: a sixth blank would make the
    // search return npos, and so would an empty row.
    EXPECT_EQ(line.substr(0, 6).find_first_not_of(' '), 5U) << credit;
  }
  // White on blue everywhere, from the second clearing on.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(r->display->cell(25, c).attribute, 0x17);
  EXPECT_EQ(r->display->width, 80);
}

TEST(ProgramTest, PageTwoFillsRowsTwoTo22) {
  // The explicit length 2 is needed because the key starts with a NUL character, which would
  // otherwise end the string at once.
  const auto r = run({std::string("\0;", 2)});  // F1 closes a page like any key
  EXPECT_EQ(rowText(*r->display, 2), "     The velocity is in meters per second.  The range for input");
  EXPECT_EQ(rowText(*r->display, 6), "     boomerang is thrown.  The range is 0 - 45.  15 works good.");
  // Page lines start at row 2, so row 6 is index 4. The blank is checked in the page itself
  // because rowText leaves out trailing blanks.
  EXPECT_EQ(instructionPage2()[4].back(), ' ');  // that line ends in a blank
  EXPECT_EQ(rowText(*r->display, 14), "     cause the 'rang to laydown prematurley.  The range is between");
  EXPECT_EQ(rowText(*r->display, 22), "                     (press any key to continue)");
  EXPECT_EQ(rowText(*r->display, 23), "");
  EXPECT_EQ(r->display->cursorRow, 23);
}

TEST(ProgramTest, PageLinesFitOneRowAndStartWithFiveBlanks) {
  for (const auto page : {instructionPage1(), instructionPage2()}) {
    // Stops before the last line, the key prompt, which has its own indentation and is checked
    // below. Adding 1 to `i` rather than subtracting from the unsigned size also copes with an
    // empty page.
    for (std::size_t i = 0; i + 1 < page.size(); ++i) {
      EXPECT_LT(page[i].size(), 80U) << page[i];
      if (!page[i].empty()) {
        EXPECT_EQ(page[i].find_first_not_of(' '), 5U) << page[i];
      }
    }
  }
  EXPECT_EQ(instructionPage1().back().find_first_not_of(' '), 22U);
  EXPECT_EQ(instructionPage2().back().find_first_not_of(' '), 21U);
}

TEST(ProgramTest, TheKeyThatClosesPageTwoIsNoMenuChoice) {
  for (const char* closing : {"9", "6", "\x03"}) {
    // "x" closes page one and `closing` closes page two, so the menu then waits with no keys left.
    // Had the key been passed on to the menu, "9" would have ended the run as Normal and "6" would
    // have switched to the graphics screen.
    const auto r = run({"x", closing});
    EXPECT_EQ(r->outcome.kind, ProgramOutcome::Kind::HostStopped) << closing;
    EXPECT_EQ(r->display->screenKind, ScreenKind::Text);
    EXPECT_EQ(rowText(*r->display, 9), "              1.  VELOCITY       ( 32 )");
  }
}

TEST(ProgramTest, NineOnTheMenuEndsNormallyAndRestoresTheDisplay) {
  const auto r = run({"x", "x", "9"});
  EXPECT_EQ(r->outcome.kind, ProgramOutcome::Kind::Normal);
  EXPECT_EQ(r->outcome.exitStatus(), 0);
  // The menu's "1." began here, after 14 blanks on row 9, so a blank in attribute 0x07 shows that
  // both the text and the menu's colours are gone.
  EXPECT_EQ(r->display->cell(9, 15), (Cell{' ', 0x07}));
  EXPECT_TRUE(r->display->cursorVisible);
}

TEST(ProgramTest, CtrlCDuringEntryEndsTheProgramAfterBreak) {
  // Two keys close the pages, "1" opens the velocity entry and "3" is typed but never entered, so
  // row 9 still shows 32 beside the unfinished input.
  const auto r = run({"x", "x", "1", "3", "\x03"});
  EXPECT_EQ(r->outcome.kind, ProgramOutcome::Kind::Break);
  EXPECT_NE(r->outcome.exitStatus(), 0);
  EXPECT_EQ(rowText(*r->display, 10), "*Break*");
  EXPECT_EQ(rowText(*r->display, 9), "              1.  VELOCITY       ( 32 )     NEW VELOCITY? 3");
  EXPECT_TRUE(r->display->cursorVisible);
}

// What the observer hears, each with how many waits for a key came before it.
class Heard : public ProgramObserver {
 public:
  // Keeps a reference, so the host must outlive this observer.
  explicit Heard(const ScriptedHost& host) : host_(host) {}
  void inputContext(InputContext context) override {
    // Indexed by the enumerator's value: the names must stay in the order of InputContext, and a
    // further enumerator needs a name here or the lookup runs past the array.
    static constexpr const char* kNames[] = {"page", "menu", "entry", "plot"};
    said(kNames[static_cast<int>(context)]);
  }
  void menuValues(std::span<const Single, 5> values) override {
    std::ostringstream text;
    text << "values";
    for (const Single v : values) text << ' ' << v.toDouble();
    said(text.str());
  }
  void flightReport(const FlightReport& report) override {
    // Reports come for every state of a flight; keeping only the finished one leaves a single line
    // per flight.
    if (report.finished()) said("flight ended");
  }
  std::vector<std::string> lines;

 private:
  // Reads the wait count at the moment of the call, which is what fixes the order of events
  // against the keys.
  void said(const std::string& what) { lines.push_back(what + " @" + std::to_string(host_.waits())); }
  const ScriptedHost& host_;
};

TEST(ProgramTest, TheObserverHearsEachContextBeforeItsWaitTheMenusValuesAndEachFlightsEnd) {
  testing::FakeHost host({"x", "x", "1", "4", "0", "\r", "6", "x", "9"});
  Heard heard(host);
  EXPECT_EQ(runProgram(host, heard).kind, ProgramOutcome::Kind::Normal);
  // The two pages share one "page" event. "1" is the third key, hence entry @3; "4", "0" and Enter
  // bring the count to 6, when the menu returns with 40; "6" makes it 7 for the plot. The flight
  // ends still at 7, before "x" answers the wait after the landing.
  const std::vector<std::string> expected{
      "page @0",    "menu @2", "values 32 15 10 7 30 @2", "entry @3",   "menu @6",
      "values 40 15 10 7 30 @6", "plot @7", "flight ended @7",         "menu @8", "values 40 15 10 7 30 @8",
  };
  EXPECT_EQ(heard.lines, expected);
  // A program run without an observer runs the same.
  testing::FakeHost alone({"x", "x", "1", "4", "0", "\r", "6", "x", "9"});
  EXPECT_EQ(runProgram(alone).kind, ProgramOutcome::Kind::Normal);
  EXPECT_EQ(alone.waits(), host.waits());
}

}  // namespace
}  // namespace boomerang
