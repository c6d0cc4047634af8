// boomerang-explore: flies a grid of throws on every core and prints one row
// per throw, or the best ones, with maps and plots of them.
#include <cstdio>
#include <new>
#include <string>

#include "common/ClosedPipe.h"
#include "host/common/TextEscape.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/Interrupt.h"
#include "tools/explore/Output.h"

int main(int argc, char** argv) {
  using namespace boomerang;
  noteStartingPipeAction();
  const OptionsReading reading = parseExploreOptions(argc, argv);
  if (!reading.error.empty()) {
    std::fprintf(stderr, "boomerang-explore: %s; try 'boomerang-explore --help'\n",
                 escapeControls(reading.error).c_str());
    return exitCode(ExitStatus::Refused);
  }
  if (reading.options.help || reading.options.version || reading.listOptions) {
    RowOutput out;
    const std::string text = reading.options.help      ? exploreHelp()
                             : reading.listOptions     ? exploreOptionList()
                                                       : std::string("boomerang-explore " BOOMERANG_VERSION "\n");
    if (out.write(text)) return exitCode(ExitStatus::Done);
    if (readerGone(out.errorNumber())) endByClosedPipe();
    std::fprintf(stderr, "boomerang-explore: cannot write the output: %s\n", out.error().c_str());
    return exitCode(ExitStatus::Failed);
  }
  catchStopSignals();
  try {
    return exitCode(runExplorer(reading.options));
  } catch (const std::bad_alloc&) {
    // Memory can run out anywhere under a limit such as ulimit -v; every row
    // printed by then is whole.
    std::fputs("boomerang-explore: out of memory\n", stderr);
    return exitCode(ExitStatus::Failed);
  }
}
