// The study view asked for from outside the program.
#include "study/StudyRequest.h"

#include "app/Readout.h"

namespace boomerang {

// Replays stored states through the readout and the recorder, so the flight is assembled by the
// same rules as one followed live. Without states the result holds only the parameters.
StudyFlight recordedStudyFlight(const FlightParameters& parameters, PlotMode plotMode,
                                const std::vector<FlightState>& states, std::optional<FaultKind> fault) {
  StudyRecorder recorder;
  if (!states.empty()) {
    FlightReadout readout(parameters, plotMode, states.front());
    recorder.take(readout.report());
    const FlightReport* last = &readout.report();
    // Begins at 1 because the launch state went into the readout's constructor. States after a
    // finished report are ignored.
    for (std::size_t i = 1; i < states.size() && !last->finished(); ++i) {
      last = &readout.reached(states[i]);
      recorder.take(*last);
    }
    // The recorder keeps a flight only once a report says it is finished, so states that stop
    // early need this closing report.
    if (!last->finished()) recorder.take(fault ? readout.failed(*fault) : readout.abandoned());
  }
  if (recorder.throws().empty()) {
    StudyFlight none;
    none.parameters = parameters;
    return none;
  }
  return recorder.throws().entries().back().flight;
}

SceneRequest studySceneRequest(const StudyThrows& throws, int width, int height,
                               const std::optional<GivenCamera>& camera, std::optional<double> time) {
  SceneRequest request;
  request.width = width;
  request.height = height;
  request.time = time;
  const std::vector<Position> points = framedPoints(throws);
  if (camera) {
    request.camera.azimuth = camera->azimuth;
    request.camera.elevation = camera->elevation;
    request.camera.distance = camera->distance;
    // Only direction and distance are given, so target and span come from the points; with no
    // points the defaults stay.
    frame(request.camera, points, width, height);
  } else if (!throws.empty()) {
    // The 0 is never used, as there is a throw here to give the angle.
    request.camera = openingCamera(studyViewAngle(throws, 0), points, width, height);
  }
  return request;
}

}  // namespace boomerang
