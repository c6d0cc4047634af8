// The flight run: every position in the air is drawn twice in a row (after
// the step that reached it and at the head of the next pass), and the
// keyboard is polled after every drawing. The front-end hears of each state
// (ProgramObserver::flightReport) for the readout it shows beside the screen.
#include "app/FlightRun.h"

#include "app/Readout.h"
#include "flight/FlightState.h"
#include "flight/FlightStep.h"
#include "views/FourViewLayout.h"
#include "views/PerspectiveView.h"

namespace boomerang {

namespace {

// Draws the current point and polls; true when a key ended the run.
bool drawAndPoll(Console& console, PlotMode plotMode, const FlightState& state, ViewTrace& trace) {
  if (plotMode == PlotMode::Perspective) {
    drawPerspectivePoint(console.graphics, state, trace, kPerspectiveOriginX, kPerspectiveGroundLineY);
  } else {
    drawFourViewPoint(console.graphics, state, trace);
  }
  return !console.keyboard.poll().empty();
}

}  // namespace

void runFlight(Console& console, const FlightParameters& parameters, PlotMode plotMode, ProgramObserver& observer) {
  observer.inputContext(InputContext::Plot);
  FlightState state = makeLaunchState(parameters, plotMode);
  console.text.clearScreen();
  console.graphics.selectGraphicsScreen();
  console.graphics.setBackgroundAndPalette(1, 3);
  if (plotMode == PlotMode::FourView) drawFourViewFrame(console, parameters);
  ViewTrace trace = startViewTrace(plotMode, state);
  // The front-end hears of every state before it is drawn, so the readout
  // shown with a frame never runs ahead of the plot or behind it.
  FlightReadout readout(parameters, plotMode, state);
  observer.flightReport(readout.report());
  const auto abandon = [&] { observer.flightReport(readout.abandoned()); };

  for (;;) {
    if (drawAndPoll(console, plotMode, state, trace)) {
      abandon();
      return;
    }
    try {
      stepFlight(state);
    } catch (const Fault& fault) {
      // A flight that leaves the domain of the step (a speed of 0, a plane
      // of travel brought to the vertical) ends here instead of ending the
      // program: the plot so far stays, and the typed values are kept.
      console.text.moveCursor(kRows, 1);
      console.text.printText(kFlightStoppedNotice);
      observer.flightReport(readout.failed(fault.kind));
      break;
    }
    const FlightReport& report = readout.reached(state);
    observer.flightReport(report);
    if (drawAndPoll(console, plotMode, state, trace)) {
      if (!report.finished()) abandon();
      return;
    }
    if (report.finished()) break;
  }
  console.keyboard.waitKey();
}

}  // namespace boomerang
