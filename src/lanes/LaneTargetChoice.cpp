// The lanes' instruction set forced.
#include "lanes/LaneTargetChoice.h"

#include <hwy/targets.h>

namespace boomerang::lanes {

void useLaneTarget(std::int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

}  // namespace boomerang::lanes
