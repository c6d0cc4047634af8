// The list of signals that end the process from outside.
#include "host/common/EndingSignals.h"

#include <csignal>

namespace boomerang {

const std::vector<int>& endingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> s = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                          SIGVTALRM, SIGPROF, SIGXCPU, SIGTRAP, SIGSYS,  SIGIO};
#ifdef SIGPWR
    s.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    s.push_back(SIGSTKFLT);
#endif
    // SIGRTMIN is a call: the C library keeps the lowest ones for itself.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) s.push_back(signal);
    return s;
  }();
  return signals;
}

}  // namespace boomerang
