// The flights the study view shows: each with every state its run produced,
// the session's last throws (up to 8, a throw typed twice kept once, each
// with its own colour and a hidden flag), and the replay of one flight at
// any time, interpolated on the segment between two states.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/Readout.h"
#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/ThrowSummary.h"

namespace boomerang {

struct StudyFlight {
  FlightParameters parameters;
  std::vector<FlightState> states;  // the launch state first, as the run reached them
  ThrowSummary summary;             // final
};

// The throw flown as the flight run flies it (flyThrow), for the tools and
// the tests.
StudyFlight flyStudyFlight(const FlightParameters& parameters);

// Where a state is, in metres.
Position statePosition(const FlightState& state);

// The path as it is drawn: every state's position, the last segment cut where
// it reaches the ground for a flight that landed.
std::vector<Position> drawnPath(const StudyFlight& flight);

// Where the flight is at a time, on the drawn path.
struct ReplayPoint {
  double time = 0;  // seconds, within the flight
  Position position;
  double speed = 0;           // m/s
  double fromThrower = 0;     // metres on the ground from below the launch point
  int step = 0;               // the state at or before the time
  bool interpolated = false;  // between the states of `step` and `step + 1`
};

// `time` is held to the flight: from 0 to its last point (the touch-down for
// a flight that landed).
ReplayPoint replayAt(const StudyFlight& flight, double time);

// The seconds from the launch to the drawn path's end.
double drawnDuration(const StudyFlight& flight);

// "3.0 s: height 5.2 m, speed 20.1 m/s, 12.3 m from the thrower (between
// steps 30 and 31)", or "(at step 30)".
std::string replayText(const ReplayPoint& point);

// The launch values that shape the flight, as the readout writes them:
// "32 m/s, aim 15°, tilt 10°, lay-down 7°".
std::string throwValuesText(const FlightParameters& parameters);

// The session's last throws, the oldest first and the current one last.
class StudyThrows {
 public:
  static constexpr std::size_t kMostThrows = 8;
  static constexpr int kColours = 8;

  struct Entry {
    StudyFlight flight;
    int colour = 0;  // 0 .. kColours - 1, kept while the throw is shown
    bool hidden = false;
  };

  // The new current throw. One with the same four throw values as a throw
  // already kept replaces it (a throw typed twice appears once); past
  // kMostThrows the oldest goes.
  void add(StudyFlight flight);
  void setHidden(std::size_t index, bool hidden);
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

// The view angle a study view opens from: the current throw's, or without a
// throw the one given (the menu's).
double studyViewAngle(const StudyThrows& throws, double withoutThrow);

// Follows the flight reports of a session (Host::flightReport) and keeps
// each finished flight, states and all, in `throws` (or in the throws given).
class StudyRecorder {
 public:
  void take(const FlightReport& report) { take(report, throws_); }
  void take(const FlightReport& report, StudyThrows& into);
  const StudyThrows& throws() const { return throws_; }
  StudyThrows& throws() { return throws_; }
  // What a study view opened now shows: the finished throws and the one in
  // the air as far as it has flown, as the current throw.
  StudyThrows shownThrows() const;

 private:
  std::optional<StudyFlight> flying_;
  StudyThrows throws_;
};

}  // namespace boomerang
