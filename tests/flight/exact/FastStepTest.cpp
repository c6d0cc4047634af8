// The step in host floats, in each form this processor runs, against the
// step in Single: wherever it keeps a step, every field is the Single step's
// to the bit; where the Single step faults or leaves the host's range, it
// keeps nothing and leaves the state as it was. And it keeps nearly every
// step of an ordinary flight, or it would be no faster.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "PlainFlight.h"
#include "flight/GoldenThrows.h"

namespace boomerang::testing {
namespace {

struct Tally {
  long steps = 0;
  long kept = 0;
  long wrong = 0;
};

bool sameBits(const FlightState& a, const FlightState& b) { return testing::sameBits(plainOf(a), plainOf(b)); }

// Flies the throw in Single and tries the form on the state before each step.
void tryEveryStep(const detail::FastStepForm& form, const golden::GoldenThrow& t, Tally& tally) {
  FlightState state = makeLaunchState(t.parameters, t.plotMode);
  for (std::size_t step = 0; state.z > Single(0) && step < kStepLimit; ++step) {
    FlightState fast = state;
    const bool kept = form.step(fast);
    FlightState single = state;
    bool faulted = false;
    try {
      stepFlightInSingle(single);
    } catch (const Fault&) {
      faulted = true;
    }
    ++tally.steps;
    tally.kept += kept ? 1 : 0;
    const bool right = kept ? !faulted && sameBits(fast, single) : sameBits(fast, state);
    if (!right && ++tally.wrong <= 5) {
      ADD_FAILURE() << form.name << ", velocity " << t.parameters.velocity.toDouble() << ", aim "
                    << t.parameters.aim.toDouble() << ", tilt " << t.parameters.tilt.toDouble() << ", lay down "
                    << t.parameters.layDown.toDouble() << ": step " << step + 1
                    << (kept ? (faulted ? " kept where Single faults" : " kept with other bits")
                             : " changed the state it did not keep");
    }
    if (faulted) return;
    state = single;
  }
}

std::vector<golden::GoldenThrow> triedThrows() {
  std::vector<golden::GoldenThrow> throws = golden::namedThrows();
  const auto random = golden::randomThrows();
  throws.insert(throws.end(), random.begin(), random.end());
  // And 2,000 more, a tenth of them with a launch value at an end of its range.
  std::mt19937 generator(77);
  const auto within = [&generator](double top) {
    const std::uint32_t r = generator();
    if (r % 40 == 0) return Single::fromDouble(r % 80 == 0 ? 0.0 : top);
    return Single::fromDouble(top * (static_cast<double>(r) / 4294967296.0));
  };
  for (int i = 0; i < 2000; ++i) {
    golden::GoldenThrow t;
    t.parameters = golden::throwOf(0, 0, 0, 0);
    t.parameters.velocity = within(50);
    t.parameters.aim = within(45);
    t.parameters.tilt = within(45);
    t.parameters.layDown = within(50);
    t.plotMode = (i & 1) != 0 ? PlotMode::FourView : PlotMode::Perspective;
    throws.push_back(t);
  }
  return throws;
}

TEST(FastStepTest, KeepsOnlyTheSingleStepsBits) {
  const std::vector<detail::FastStepForm> forms = detail::fastStepFormsHere();
  ASSERT_FALSE(forms.empty());
  const std::vector<golden::GoldenThrow> throws = triedThrows();
  for (const detail::FastStepForm& form : forms) {
    Tally tally;
    for (const golden::GoldenThrow& t : throws) tryEveryStep(form, t, tally);
    EXPECT_EQ(tally.wrong, 0) << form.name << ": of " << tally.steps << " steps";
    // About one step in fifty has an unclear rounding, a flip or an angle of 0.
    EXPECT_GT(tally.kept, tally.steps * 9 / 10) << form.name << " kept " << tally.kept << " of " << tally.steps;
  }
}

TEST(FastStepTest, DefaultThrowIsKeptButForItsLaunchStep) {
  for (const detail::FastStepForm& form : detail::fastStepFormsHere()) {
    Tally tally;
    tryEveryStep(form, {"", FlightParameters{}, PlotMode::Perspective}, tally);
    EXPECT_EQ(tally.wrong, 0);
    EXPECT_EQ(tally.steps, 74);
    EXPECT_GE(tally.kept, 70) << form.name;
  }
}

}  // namespace
}  // namespace boomerang::testing
