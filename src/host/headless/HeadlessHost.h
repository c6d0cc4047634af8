// The headless front-end's host: the program with no display and no
// terminal, its keys from a key script, as the scripted host delivers them
// (console/ScriptedHost.h); the display the program left behind is kept for
// a dump or a picture, the reports of its finished flights for --report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/ProgramObserver.h"
#include "console/Host.h"
#include "console/ScriptedHost.h"
#include "host/common/GifRecorder.h"
#include "host/headless/KeyScript.h"
#include "study/StudyFlights.h"

namespace boomerang {

class HeadlessHost : public ScriptedHost, public ProgramObserver {
 public:
  explicit HeadlessHost(ScriptKeys keys) : ScriptedHost(std::move(keys)) {}
  explicit HeadlessHost(const std::vector<ScriptKey>& keys) : ScriptedHost(keys) {}
  void present(const Display& display) override;
  // Keeps each finished flight's report as one JSON line, and every flight's
  // states for the study view.
  void flightReport(const FlightReport& report) override;
  // Every picture shown from now on goes into `recorder` too. When memory
  // runs out while one is recorded, the recording ends there and the run
  // goes on: recordingRanOutOfMemory() says so.
  void recordInto(GifRecorder& recorder) { recorder_ = &recorder; }
  bool recordingRanOutOfMemory() const { return outOfMemory_; }
  // The finished flights of the session, one JSON line each.
  const std::string& flightReports() const { return flightReports_; }
  // The session's last throws, states and all (--view3d).
  const StudyThrows& studyThrows() const { return study_.throws(); }

 private:
  std::string flightReports_;
  StudyRecorder study_;
  GifRecorder* recorder_ = nullptr;
  bool outOfMemory_ = false;
};

struct HeadlessRun {
  ProgramOutcome outcome;
  Display display;
};

// Runs the whole program from a key script and returns how it ended and the
// display it left. Throws std::invalid_argument for a script that does not parse.
HeadlessRun runHeadless(const std::string& script);

}  // namespace boomerang
