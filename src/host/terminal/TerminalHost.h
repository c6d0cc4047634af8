// The host of the terminal front-end: raw keyboard input decoded into the
// machine's keyboard buffer, frames written to the terminal, the terminal restored whatever way
// the program ends.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/ProgramObserver.h"
#include "app/Readout.h"
#include "console/Host.h"
#include "console/KeyBuffer.h"
#include "host/common/ReadoutText.h"
#include "host/terminal/CellEncoder.h"
#include "host/terminal/FrameWriter.h"
#include "host/terminal/KeyDecoder.h"
#include "host/terminal/TerminalStudyView.h"
#include "host/terminal/Terminfo.h"
#include "study/StudyFlights.h"

namespace boomerang {

class TerminalHost : public Host, public ProgramObserver {
 public:
  TerminalHost(TerminalCapabilities caps, ColourMode mode, PixelMode pixels, bool instant);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Raw mode, the alternate screen and the signal handlers; throws
  // std::runtime_error when the terminal cannot be set up.
  void start();
  // Cooked mode and the screen as it was before; safe to call more than once.
  void stop();

  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;
  // Keeps the flight's readout for the frames beside or under the screen,
  // and the last finished throw for the menu's.
  void flightReport(const FlightReport& report) override;
  // The menu's readout: its own values, then the last throw's figures under
  // a heading with that throw's values.
  void menuValues(std::span<const Single, 5> values) override;

  // The signal (SIGINT, SIGTERM, SIGHUP, or SIGQUIT for Ctrl-\\, SIGINT for
  // the Ctrl-C that quits a terminal too small) that stopped the program, or 0.
  int stopSignal() const { return stopSignal_; }

 private:
  using Clock = std::chrono::steady_clock;

  void enterTerminal();
  void leaveTerminal();
  void suspend();
  void updateSize();
  void redraw();
  void show();
  void paceFrame();
  // Waits up to `timeoutMs` (-1: without limit) for input or a signal and
  // handles what came.
  void handleEvents(int timeoutMs);
  void readInput();
  void decodeInput();
  // What a typed byte that a cooked terminal would turn into a signal does
  // here, and the dropping of keys while the terminal is too small; false for
  // a key that goes on to the program. `byte` is 0 for a key of several bytes.
  bool handleControlByte(char byte);
  void handleSignal(int signal);
  [[noreturn]] void stopProgram();
  // The next buffered key; stops the program on a signal or closed input.
  std::optional<KeyString> takeKey();
  void writeOut(const std::string& bytes);
  // The study view, opened by the host key in place of the program's screen:
  // runs until it is closed (or the program must stop), the program's clocks
  // standing still meanwhile.
  void runStudy();
  void showStudy(bool clear);

  TerminalCapabilities caps_;
  FrameWriter writer_;
  PixelMode pixels_;
  bool instant_;
  bool started_ = false;
  bool active_ = false;
  int columns_ = 80;
  int rows_ = 24;
  bool fits_ = true;                // the terminal is large enough: keys reach the program
  char suspendKey_ = '\x1A';        // the terminal's suspend, quit and interrupt characters
  char quitKey_ = '\x1C';
  char interruptKey_ = '\x03';
  std::unique_ptr<Display> shown_;  // what was last presented, for redraws
  ReadoutText readout_;             // of the flight, or of the menu and the last throw
  std::optional<FlightReport> lastThrow_;
  KeyBuffer keys_;
  KeyReader input_;                 // bytes not yet decoded
  Clock::time_point lastInput_{};
  Clock::time_point nextFrame_{};
  bool inputClosed_ = false;
  int stopSignal_ = 0;
  StudyRecorder recorder_;                 // the session's throws, the one in the air too
  double viewAngle_ = 30;                  // the menu's last view angle
  std::unique_ptr<TerminalStudyView> study_;
};

}  // namespace boomerang
