// The lanes' instruction set forced.
#include "lanes/LaneTargetChoice.h"

#include "lanes/LaneDispatch.h"

namespace boomerang::lanes {

void useLaneTarget(std::int64_t target) { detail::forceLaneTarget(target); }

}  // namespace boomerang::lanes
