// The study view in the page: the session's throws, kept as the program's run
// reports them, and the calls the page's script makes to turn them into a
// draw list (page/Study.js paints it).
#pragma once

#include <span>

#include "app/ProgramObserver.h"

namespace boomerang {

// Keeps every finished throw of the page's session for the study view, and
// passes all that it hears on to `next`.
class StudyObserver : public ProgramObserver {
 public:
  explicit StudyObserver(ProgramObserver& next) : next_(next) {}
  void flightReport(const FlightReport& report) override;
  void inputContext(InputContext context) override { next_.inputContext(context); }
  void menuValues(std::span<const Single, 5> values) override { next_.menuValues(values); }

 private:
  ProgramObserver& next_;
};

}  // namespace boomerang
