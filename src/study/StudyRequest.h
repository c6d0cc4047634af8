// The study view asked for from outside the program: a flight's states and
// its end made into the throw the session's recorder keeps, and the scene's
// request from a camera given (or the opening view) and a time. The headless
// front-end's --view3d and the Python module both build their scenes here,
// so that the same throws and the same camera give the same draw list.
#pragma once

#include <optional>
#include <vector>

#include "flight/FlightParameters.h"
#include "flight/FlightState.h"
#include "flight/PlotMode.h"
#include "flight/ThrowSummary.h"
#include "study/StudyFlights.h"
#include "study/StudyScene.h"

namespace boomerang {

// The throw as StudyRecorder keeps it from the reports of a flight run that
// reached `states` (the launch first) and then ended: stopped by `fault`,
// landed when the last state is on the ground, or else ended in the air as
// a key ends it. The reports are the ones the run makes (FlightReadout), so
// the summary and the states are the session's to the bit.
StudyFlight recordedStudyFlight(const FlightParameters& parameters, PlotMode plotMode,
                                const std::vector<FlightState>& states, std::optional<FaultKind> fault);

// A camera direction given by its user: degrees, the elevation from -90 to
// 90, and metres for a perspective view (none: orthographic).
struct GivenCamera {
  double azimuth = 0;
  double elevation = 0;
  std::optional<double> distance;
};

// The scene's request for `throws` (not empty) at width x height pixels:
// the given camera framing every throw, or without one the opening view
// (the current throw's view angle in perspective); the replay's moment.
SceneRequest studySceneRequest(const StudyThrows& throws, int width, int height,
                               const std::optional<GivenCamera>& camera, std::optional<double> time);

}  // namespace boomerang
