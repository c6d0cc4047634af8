// The rows that the display says changed since it was last shown, against
// the pictures themselves: through whole runs of the program, every row of
// a picture (in both blink phases) that differs from the one shown before
// lies in the rows the display gave, so that a front-end that shows only
// those rows shows every picture whole, and a GIF recorded from only those
// rows is the GIF of the whole pictures; and a plot's drawings give only
// the few rows they drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "console/ScriptedHost.h"
#include "host/common/GifRecorder.h"
#include "host/common/RgbImage.h"
#include "host/headless/KeyScript.h"

namespace boomerang {
namespace {

// Shows only the changed rows, as the page does, and checks each picture
// against the one it would have shown whole.
class RowsHost : public ScriptedHost {
 public:
  explicit RowsHost(ScriptKeys keys) : ScriptedHost(std::move(keys)) {}

  void present(const Display& display) override {
    ScriptedHost::present(display);
    int top = 0, bottom = 0;
    display.takeChangedRows(top, bottom);
    ASSERT_LE(0, top);
    ASSERT_LE(top, bottom);
    ASSERT_LE(bottom, kGraphicsHeight);
    for (const bool on : {true, false}) {
      RgbImage& shown = on ? on_ : off_;
      const RgbImage now = renderDisplay(display, on);
      if (shown.width == now.width) {
        for (int y = 0; y < now.height; ++y) {
          if (y >= top && y < bottom) continue;
          for (int x = 0; x < now.width; ++x) {
            ASSERT_TRUE(shown.at(x, y) == now.at(x, y))
                << "present " << presents() << ", phase " << on << ": row " << y << " changed outside rows "
                << top << "-" << bottom;
          }
        }
      } else {
        ASSERT_EQ(top, 0) << "a picture of another width, present " << presents();
        ASSERT_EQ(bottom, kGraphicsHeight) << "a picture of another width, present " << presents();
      }
      // Only the rows given are taken over, as the page does.
      if (shown.width != now.width) {
        shown = now;
      } else {
        std::copy(now.pixels.begin() + top * now.width, now.pixels.begin() + bottom * now.width,
                  shown.pixels.begin() + top * now.width);
      }
    }
    const bool graphics = display.screenKind == ScreenKind::Graphics;
    whole_.add(renderDisplay(display, true), graphics);
    // The picture as the page's host keeps it: only the rows given drawn again.
    renderDisplayRows(display, true, rowsOnly_, top, bottom);
    fromRows_.add(rowsOnly_, graphics, top, bottom);
    if (graphics && presents() > 1) graphicsRows_.push_back(bottom - top);
  }

  void programEnded(const Display& display, const ProgramOutcome& outcome) override {
    present(display);
    ScriptedHost::programEnded(display, outcome);
  }

  // How many rows each drawing on the graphics screen gave.
  const std::vector<int>& graphicsRows() const { return graphicsRows_; }
  // The run's GIF from the whole pictures, and from only the rows given.
  std::vector<std::uint8_t> wholeGif() const { return whole_.finished(); }
  std::vector<std::uint8_t> rowsGif() const { return fromRows_.finished(); }

 private:
  RgbImage on_;
  RgbImage off_;
  RgbImage rowsOnly_;
  GifRecorder whole_;
  GifRecorder fromRows_;
  std::vector<int> graphicsRows_;
};

std::unique_ptr<RowsHost> run(const std::string& script) {
  ParsedKeyScript parsed = parseKeyScript(script);
  EXPECT_TRUE(parsed.ok()) << script;
  auto host = std::make_unique<RowsHost>(std::move(parsed.keys));
  runProgram(*host);
  return host;
}

TEST(ChangedRowsTest, EveryChangeOfAPictureLiesInTheRowsGiven) {
  for (const char* script : {
           "",                                               // the first page, written row by row
           "xx",                                             // the menu
           "xx241<Left><Ins>9<Home><End><Backspace><Del>",   // an entry: the cursor moves and changes shape
           "xx3abc<Enter>1E39<Enter>",                       // a value refused, the entry redone
           "xx3abc<Enter>abc<Enter>abc<Enter>abc<Enter>abc<Enter>abc<Enter>abc<Enter>abc<Enter>abc<Enter>",
                                                             // and redone until the screen scrolls
           "xx150.5<Enter>",                                 // out of range
           "xx112.5<Enter>2-1<Enter>0<Enter>5<Enter>",       // entries, the menu written again
           "xx6", "xx7", "xx6x7x",                           // both plots, and the menu between them
           "xx450<Enter>6", "xx135<Enter>410<Enter>6",       // plots that reach further
           "xx245<Enter>345<Enter>450<Enter>7", "xx50<Enter>6",
           "xx10<Enter>6",                                   // the stopped-flight notice
           "xx6<poll 20>x", "xx7<poll 5>x9",                 // a plot abandoned, the program's end
           "xx13<CtrlC>",                                    // the break
           "xx9", "xx6x9",                                   // the program's end, from the text and after a plot
       }) {
    SCOPED_TRACE(script);
    const auto host = run(script);
    EXPECT_GT(host->presents(), 0);
    EXPECT_TRUE(host->rowsGif() == host->wholeGif()) << "the GIFs differ";
  }
}

TEST(ChangedRowsTest, APlotsDrawingsGiveOnlyTheRowsTheyDraw) {
  // The perspective plot's drawings are a short piece of the flight's line
  // and its shadow; the four views draw each step in views above and below.
  const struct {
    const char* script;
    int medianBelow;
  } plots[] = {{"xx6", 25}, {"xx7", 150}};
  for (const auto& plot : plots) {
    SCOPED_TRACE(plot.script);
    const auto host = run(plot.script);
    std::vector<int> rows = host->graphicsRows();
    ASSERT_GT(rows.size(), 100U);
    std::sort(rows.begin(), rows.end());
    EXPECT_LT(rows[rows.size() / 2], plot.medianBelow) << "the median drawing";
    EXPECT_LT(rows[rows.size() * 9 / 10], kGraphicsHeight) << "nine drawings in ten";
  }
}

}  // namespace
}  // namespace boomerang
