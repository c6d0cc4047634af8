// Terminal set-up and restoring, input, output and signals.
#include "host/terminal/TerminalHost.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/Machine.h"
#include "host/common/EndingSignals.h"

namespace boomerang {

namespace {

using namespace std::chrono_literals;

// A lone Esc is the Esc key once this long has passed without another byte.
constexpr auto kEscapeDelay = 30ms;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// What the signal handlers and the exit guard need, kept where they can reach
// it without allocating: the terminal's modes before the start and the bytes
// that undo the screen set-up.
struct RestoreState {
  termios saved{};
  char bytes[512] = {};
  std::size_t length = 0;
  int pipe[2] = {-1, -1};
};
RestoreState gRestore;
volatile std::sig_atomic_t gTerminalActive = 0;
bool gAtExitRegistered = false;

// Async-signal-safe: write and tcsetattr only.
void restoreTerminalNow() {
  if (!gTerminalActive) return;
  gTerminalActive = 0;
  std::size_t done = 0;
  while (done < gRestore.length) {
    const ssize_t n = ::write(STDOUT_FILENO, gRestore.bytes + done, gRestore.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gRestore.saved);
}

void onSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(gRestore.pipe[1], &byte, 1);
  errno = savedErrno;
}

// The handlers that were there before ours, for the crash signals.
struct sigaction gPreviousFatal[NSIG];

// Restores the terminal and hands the crash to whoever handled it before (a
// sanitizer's report, or the default core dump): a fault happens again when
// the handler returns; a sent signal is sent again.
void onFatalSignal(int signal, siginfo_t* info, void*) {
  restoreTerminalNow();
  sigaction(signal, &gPreviousFatal[signal], nullptr);
  if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) std::raise(signal);
}

// The other signals that end the process: the terminal is put back and the
// signal ends the process as it would have, with 128 + N. The handler is
// reset to the default as it starts (SA_RESETHAND) and the signal is not held
// off inside it (SA_NODEFER), so raising it again ends the process at once.
void onEndingSignal(int signal) {
  restoreTerminalNow();
  std::raise(signal);
  ::_exit(128 + signal);
}

// The ending signals that have our handler: only those that had the default
// action, so that a signal ignored by whoever started us stays ignored.
bool gEndingHandled[NSIG] = {};

bool handledElsewhere(int signal) {
  for (const int s : kStopSignals) {
    if (s == signal) return true;
  }
  for (const int s : kFatalSignals) {
    if (s == signal) return true;
  }
  return false;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

TerminalHost::TerminalHost(TerminalCapabilities caps, ColourMode mode, PixelMode pixels, bool instant)
    : caps_(std::move(caps)),
      writer_(caps_, mode),
      pixels_(pixels),
      instant_(instant),
      shown_(std::make_unique<Display>()),
      input_(caps_.keys) {}

TerminalHost::~TerminalHost() { stop(); }

void TerminalHost::start() {
  if (started_) return;
  if (::tcgetattr(STDIN_FILENO, &gRestore.saved) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
  }
  if (::pipe(gRestore.pipe) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe for signals: ") + std::strerror(errno));
  }
  // Raw mode keeps these characters from making signals; they are acted on as read.
  if (gRestore.saved.c_cc[VSUSP] != _POSIX_VDISABLE) suspendKey_ = static_cast<char>(gRestore.saved.c_cc[VSUSP]);
  if (gRestore.saved.c_cc[VQUIT] != _POSIX_VDISABLE) quitKey_ = static_cast<char>(gRestore.saved.c_cc[VQUIT]);
  if (gRestore.saved.c_cc[VINTR] != _POSIX_VDISABLE) interruptKey_ = static_cast<char>(gRestore.saved.c_cc[VINTR]);
  for (const int fd : gRestore.pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  std::string restore = caps_.resetAttributes + caps_.resetCursorStyle + caps_.showCursor + caps_.keypadOff;
  restore += caps_.leaveAlternateScreen.empty() ? caps_.clearScreen : caps_.leaveAlternateScreen;
  gRestore.length = std::min(restore.size(), sizeof gRestore.bytes);
  std::memcpy(gRestore.bytes, restore.data(), gRestore.length);

  for (const int signal : kStopSignals) setHandler(signal, onSignal);
  setHandler(SIGTSTP, onSignal);
  setHandler(SIGCONT, onSignal);
  setHandler(SIGWINCH, onSignal);
  for (const int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(signal, &action, &gPreviousFatal[signal]);
  }
  for (const int signal : endingSignals()) {
    struct sigaction previous {};
    if (handledElsewhere(signal) || sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
        (previous.sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    // Another signal waits until the terminal is back.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    gEndingHandled[signal] = sigaction(signal, &action, nullptr) == 0;
  }
  if (!gAtExitRegistered) {
    std::atexit(restoreTerminalNow);
    gAtExitRegistered = true;
  }
  started_ = true;
  enterTerminal();
  updateSize();
}

void TerminalHost::stop() {
  if (!started_) return;
  leaveTerminal();
  for (const int signal : kStopSignals) setHandler(signal, SIG_DFL);
  for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH}) setHandler(signal, SIG_DFL);
  for (const int signal : kFatalSignals) sigaction(signal, &gPreviousFatal[signal], nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (gEndingHandled[signal]) setHandler(signal, SIG_DFL);
    gEndingHandled[signal] = false;
  }
  for (int& fd : gRestore.pipe) {
    ::close(fd);
    fd = -1;
  }
  started_ = false;
}

void TerminalHost::enterTerminal() {
  termios raw = gRestore.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // No echo, no line editing, and Ctrl-C, Ctrl-Z, Ctrl-\ arrive as bytes:
  // Ctrl-C is a key of the program, the other two are handled here.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  gTerminalActive = 1;
  active_ = true;
  writeOut(caps_.enterAlternateScreen + caps_.keypadOn + caps_.hideCursor);
  writer_.invalidate();
}

void TerminalHost::leaveTerminal() {
  if (!active_) return;
  active_ = false;
  // A signal in the middle would find the terminal marked as restored.
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  restoreTerminalNow();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TerminalHost::suspend() {
  leaveTerminal();
  setHandler(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  // Continued.
  setHandler(SIGTSTP, onSignal);
  enterTerminal();
  updateSize();
  redraw();
}

void TerminalHost::updateSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  } else {
    columns_ = caps_.columns;
    rows_ = caps_.lines;
  }
  fits_ = terminalFits(columns_, rows_);
}

void TerminalHost::flightReport(const FlightReport& report) {
  readout_ = readoutText(report);
  if (report.finished()) lastThrow_ = report;
  // The finished throws, and the one in the air for a view opened on its plot.
  recorder_.take(report);
}

void TerminalHost::menuValues(std::span<const Single, 5> values) {
  viewAngle_ = values[4].toDouble();
  readout_ = menuReadoutText(values, lastThrow_ ? &*lastThrow_ : nullptr);
}

void TerminalHost::redraw() {
  writer_.invalidate();
  if (study_) {
    showStudy(true);
    return;
  }
  show();
}

void TerminalHost::show() {
  if (!active_) return;
  writeOut(writer_.render(composeFrame(*shown_, columns_, rows_, pixels_, readout_)));
}

void TerminalHost::paceFrame() {
  Clock::time_point now = Clock::now();
  while (now < nextFrame_ && stopSignal_ == 0 && !inputClosed_) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextFrame_ - now);
    handleEvents(static_cast<int>(wait.count()));
    now = Clock::now();
  }
  // Keep the cadence of a running plot; start afresh after a pause.
  nextFrame_ = now - nextFrame_ > kFramePeriod ? now + kFramePeriod : nextFrame_ + kFramePeriod;
}

void TerminalHost::present(const Display& display) {
  if (display.screenKind == ScreenKind::Graphics && !instant_) paceFrame();
  *shown_ = display;
  show();
}

std::optional<KeyString> TerminalHost::takeKey() {
  if (stopSignal_ != 0) stopProgram();
  // Keys typed before the terminal shrank wait until the screen is seen again.
  if (fits_) {
    if (std::optional<KeyString> key = keys_.take()) return key;
  }
  if (inputClosed_) stopProgram();
  return std::nullopt;
}

KeyString TerminalHost::pollKey() {
  handleEvents(0);
  return takeKey().value_or(KeyString{});
}

KeyString TerminalHost::waitKey() {
  for (;;) {
    if (std::optional<KeyString> key = takeKey()) return std::move(*key);
    int timeout = -1;
    if (input_.held() != 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastInput_ + kEscapeDelay - Clock::now());
      timeout = static_cast<int>(std::max<long long>(left.count(), 1));
    }
    handleEvents(timeout);
  }
}

void TerminalHost::beep() { writeOut(caps_.bell.empty() ? std::string("\a") : caps_.bell); }

void TerminalHost::programEnded(const Display&, const ProgramOutcome&) { stop(); }

void TerminalHost::handleEvents(int timeoutMs) {
  if (!started_) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gRestore.pipe[0], POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeoutMs);
  if (ready > 0) {
    if (fds[1].revents & POLLIN) {
      unsigned char signals[64];
      const ssize_t n = ::read(gRestore.pipe[0], signals, sizeof signals);
      for (ssize_t i = 0; i < n; ++i) handleSignal(signals[i]);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readInput();
  }
  decodeInput();
}

void TerminalHost::readInput() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    const Clock::time_point now = Clock::now();
    input_.append(std::string_view(buffer, static_cast<std::size_t>(n)), now - lastInput_ >= kEscapeDelay);
    lastInput_ = now;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputClosed_ = true;
  }
}

void TerminalHost::decodeInput() {
  const bool paused = Clock::now() - lastInput_ >= kEscapeDelay;
  while (std::optional<KeyReader::Key> decoded = input_.next(paused)) {
    // The control characters as typed, not a typed glyph of the same code.
    const char byte = decoded->byte;
    if (byte != '\0' && byte == suspendKey_) {
      // The rest is read after the resume, on the screen as it is then.
      suspend();
      continue;
    }
    if (handleControlByte(byte)) continue;
    if (decoded->key == hostkey::kStudy) {
      // The keys typed after the view closed go on to the program.
      runStudy();
      continue;
    }
    // The host's other keys are the study view's alone.
    if (isHostKey(decoded->key)) continue;
    keys_.put(std::move(decoded->key));
  }
}

bool TerminalHost::handleControlByte(char byte) {
  if (byte != '\0' && byte == quitKey_) {
    if (stopSignal_ == 0) stopSignal_ = SIGQUIT;
    return true;
  }
  if (fits_) return false;
  // The notice of a terminal too small is up: the program sees nothing, and
  // Ctrl-C quits as the interrupt it would be in a cooked terminal.
  if (byte != '\0' && (byte == '\x03' || byte == interruptKey_) && stopSignal_ == 0) stopSignal_ = SIGINT;
  return true;
}

void TerminalHost::handleSignal(int signal) {
  switch (signal) {
    case SIGWINCH:
      updateSize();
      redraw();
      break;
    case SIGTSTP:
      suspend();
      break;
    case SIGCONT:
      // Also after a stop we did not see coming (SIGSTOP): take the terminal back.
      if (active_) {
        enterTerminal();
        updateSize();
        redraw();
      }
      break;
    default:
      if (stopSignal_ == 0) stopSignal_ = signal;
      break;
  }
}

void TerminalHost::stopProgram() {
  throw ProgramEnd{ProgramOutcome{ProgramOutcome::Kind::HostStopped, {}, {}}};
}

void TerminalHost::showStudy(bool clear) {
  if (!active_ || !study_) return;
  study_->resize(columns_, rows_);
  // Every cell is written each frame: only a new size needs the screen cleared.
  std::string bytes = clear ? caps_.resetAttributes + caps_.clearScreen : std::string();
  bytes += studyFrameBytes(study_->picture(), study_->readoutLine(), columns_, rows_, caps_, writer_.mode());
  writeOut(bytes);
}

void TerminalHost::runStudy() {
  if (study_) return;
  const Clock::time_point opened = Clock::now();
  StudyThrows throws = recorder_.shownThrows();
  const double viewAngle = studyViewAngle(throws, viewAngle_);
  study_ = std::make_unique<TerminalStudyView>(std::move(throws), viewAngle, columns_, rows_);
  showStudy(true);
  bool stale = false;
  Clock::time_point nextFrame = Clock::now() + kFramePeriod;
  bool open = true;
  while (open && stopSignal_ == 0 && !inputClosed_) {
    // Waits for a key, a signal, the end of a lone Esc, or the next frame of
    // a replay; with nothing moving, for as long as it takes.
    int timeout = -1;
    const Clock::time_point now = Clock::now();
    if (study_->playing() || stale) {
      timeout = static_cast<int>(std::max<long long>(
          std::chrono::ceil<std::chrono::milliseconds>(nextFrame - now).count(), 0));
    }
    if (input_.held() != 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(lastInput_ + kEscapeDelay - now);
      const int escape = static_cast<int>(std::max<long long>(left.count(), 1));
      timeout = timeout < 0 ? escape : std::min(timeout, escape);
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gRestore.pipe[0], POLLIN, 0}};
    if (::poll(fds, 2, timeout) > 0) {
      if (fds[1].revents & POLLIN) {
        unsigned char signals[64];
        const ssize_t n = ::read(gRestore.pipe[0], signals, sizeof signals);
        // A new size or a resume repaints the view (redraw).
        for (ssize_t i = 0; i < n; ++i) handleSignal(signals[i]);
      }
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readInput();
    }
    const bool paused = Clock::now() - lastInput_ >= kEscapeDelay;
    while (open) {
      std::optional<KeyReader::Key> decoded = input_.next(paused);
      if (!decoded) break;
      const char byte = decoded->byte;
      if (byte != '\0' && byte == suspendKey_) {
        suspend();
        continue;
      }
      if (byte != '\0' && byte == quitKey_) {
        if (stopSignal_ == 0) stopSignal_ = SIGQUIT;
        break;
      }
      switch (study_->handleKey(decoded->key)) {
        case TerminalStudyView::Effect::None: break;
        case TerminalStudyView::Effect::Changed: stale = true; break;
        case TerminalStudyView::Effect::Close: open = false; break;
      }
    }
    if (!open) break;
    const Clock::time_point after = Clock::now();
    if (study_->advance(after)) stale = true;
    // One frame a frame period at most, however many keys come.
    if (stale && after >= nextFrame) {
      showStudy(false);
      stale = false;
      nextFrame = after - nextFrame < kFramePeriod ? nextFrame + kFramePeriod : after + kFramePeriod;
    }
  }
  study_.reset();
  // The program's clock starts again where it stood, and its screen comes
  // back as it was.
  nextFrame_ += Clock::now() - opened;
  redraw();
}

void TerminalHost::writeOut(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return;  // the terminal has gone
    }
  }
}

}  // namespace boomerang
