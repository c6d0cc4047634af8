// The draw list written out: as text, one item a line (for tests and for
// reading a scene), and as SVG, each element with its kind as its class so
// that scripts can read the geometry back. Both are exact functions of the
// list: the same list gives the same bytes on every machine.
#pragma once

#include <string>

#include "study/StudyScene.h"

namespace boomerang {

// "polyline path flight=0 width=2.67 colour=#1f78b5 points=12.00,34.50 ...";
// coordinates to 0.01 px.
std::string drawListText(const DrawList& list);

// A standalone SVG document of width x height. A polyline with a colour for
// each point is one <polyline> of its kind in its first colour, followed by
// a <g class="KIND-shade"> of its segments in their colours.
std::string drawListSvg(const DrawList& list);

}  // namespace boomerang
