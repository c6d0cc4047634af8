// The headless run of the whole program.
#include "host/headless/HeadlessHost.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "app/Program.h"
#include "app/Readout.h"
#include "host/common/RgbImage.h"

namespace boomerang {

// The base class gets each display first, whether or not a recording is on; only then is the
// picture rendered for the recorder.
void HeadlessHost::present(const Display& display) {
  ScriptedHost::present(display);
  if (recorder_ == nullptr) return;
  try {
    recorder_->add(renderDisplay(display), display.screenKind == ScreenKind::Graphics);
  } catch (const std::bad_alloc&) {
    // Clearing the pointer makes later calls return early, so the run goes on without the
    // recording.
    recorder_->abandon();
    recorder_ = nullptr;
    outOfMemory_ = true;
  }
}

HeadlessRun runHeadless(const std::string& script) {
  ParsedKeyScript parsed = parseKeyScript(script);
  if (!parsed.ok()) throw std::invalid_argument("key script: " + parsed.error->describe());
  HeadlessHost host(std::move(parsed.keys));
  // The one object is passed twice, as the program's host and as its observer.
  HeadlessRun run{runProgram(host, host), {}};
  run.display = host.finalDisplay();
  return run;
}

void HeadlessHost::flightReport(const FlightReport& report) {
  // Unfinished flights reach the study view too; only the JSON lines leave them out.
  study_.take(report);
  if (!report.finished()) return;
  flightReports_ += flightReportJson(report);
  flightReports_ += '\n';
}

}  // namespace boomerang
