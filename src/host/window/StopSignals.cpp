// The stop signals through a signalfd: no handler runs inside an SDL call,
// and the signal cannot be lost to a thread that never looks at it.
#include "host/window/StopSignals.h"

#include <SDL.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

#include "host/common/EndingSignals.h"

namespace boomerang {

namespace {

std::atomic<int> gReceived{0};

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : endingSignals()) {
    // One that whoever started us ignores stays ignored (nohup's SIGHUP).
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_IGN) {
      continue;
    }
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  gReceived = 0;
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  // Without the descriptors the signals keep their default action.
  if (signalFd_ < 0 || wakeFd_ < 0) {
    if (signalFd_ >= 0) ::close(signalFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    signalFd_ = wakeFd_ = -1;
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    return;
  }
  listener_ = std::thread([this] { listen(); });
}

StopSignals::~StopSignals() {
  if (listener_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    listener_.join();
  }
  if (signalFd_ >= 0) ::close(signalFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  if (signalFd_ >= 0) pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int StopSignals::received() { return gReceived.load(); }

void StopSignals::listen() {
  for (;;) {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if ((fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    signalfd_siginfo info{};
    if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
    int expected = 0;
    gReceived.compare_exchange_strong(expected, static_cast<int>(info.ssi_signo));
    // Wakes the event loop where it sleeps; before SDL is up the host finds
    // the signal when it first looks.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace boomerang
