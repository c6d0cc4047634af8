// The start of either plot's trace.
#include "views/ViewTrace.h"

#include "views/FourViewLayout.h"
#include "views/PerspectiveView.h"

namespace boomerang {

ViewTrace startViewTrace(PlotMode plotMode, const FlightState& launchState) {
  return plotMode == PlotMode::FourView ? startFourViewTrace() : startPerspectiveTrace(launchState);
}

}  // namespace boomerang
