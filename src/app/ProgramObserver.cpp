/*
 * Hands out one shared do-nothing observer, built on first use.
 */
#include "app/ProgramObserver.h"

namespace boomerang {

ProgramObserver& ProgramObserver::none() {
  static ProgramObserver nothing;
  return nothing;
}

}  // namespace boomerang
