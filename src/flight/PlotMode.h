// How a flight is drawn: one large perspective view, or the four views. The
// flight reads it too: the four views start their throw at another x.
#pragma once

namespace boomerang {

enum class PlotMode { Perspective, FourView };

}  // namespace boomerang
