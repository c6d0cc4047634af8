// The Host of the window front-end. The program runs on the main thread and
// calls in; the host pumps SDL's events inside pollKey, waitKey and present,
// keeps typed keys in the machine's keyboard buffer, blinks the cursor, paces the
// graphics screen's drawings to one frame each, saves screenshots and beeps.
// It paints only when the picture changes: a new display, a blink edge, a
// window event; in between it sleeps in SDL's event wait.
//
// The host key Ctrl+F7 opens the 3D view of the session's throws
// (StudyView.h) in place of the picture. While it is open the host's calls
// do not return: the program waits where it was, no key reaches it, and its
// frames' clock stands still, so that a plot that was growing goes on after
// closing as if no time had passed. The view paints once per display frame
// while it moves and sleeps in SDL's event wait while it does not.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/ProgramObserver.h"
#include "app/Readout.h"
#include "console/Host.h"
#include "console/KeyBuffer.h"
#include "host/HostOptions.h"
#include "host/common/ReadoutText.h"
#include "host/window/Beeper.h"
#include "host/window/ScreenPainter.h"
#include "host/window/StudyCanvas.h"
#include "host/window/StudyView.h"
#include "study/StudyFlights.h"

namespace boomerang {

class WindowHost : public Host, public ProgramObserver {
 public:
  // Opens the window (SDL's video must be startable); null with `error` set
  // when there is no display to open it on.
  static std::unique_ptr<WindowHost> open(const HostOptions& options, std::string& error);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost() override;

  KeyString pollKey() override;
  KeyString waitKey() override;
  void present(const Display& display) override;
  void beep() override;
  void programEnded(const Display& display, const ProgramOutcome& outcome) override;
  // The readout of the flight as it is flown; a finished one is kept as the last throw.
  void flightReport(const FlightReport& report) override;
  // The menu's values over the last throw's figures, under a heading that names it.
  void menuValues(std::span<const Single, 5> values) override;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The blink phase of the picture now shown.
  bool blinkOn() const { return blinkOn_; }
  // Where the last frame showed the readout, and what it drew around the picture.
  ReadoutDrawing::Place readoutPlace() const { return painter_.lastReadoutPlace(); }
  const ReadoutDrawing& readoutDrawing() const { return painter_.lastReadout(); }
  const ReadoutText& readout() const { return readout_; }
  // The 3D view while it is open, else null.
  const StudyView* studyView() const { return study_.get(); }
  // The throws the 3D view opens with: the session's finished ones and the
  // one in the air, if any.
  StudyThrows studyThrows() const { return recorder_.shownThrows(); }
  // How long a screenshot's note shows.
  static constexpr std::chrono::seconds kNoteTime{3};

 private:
  using Clock = std::chrono::steady_clock;
  WindowHost(const HostOptions& options, SDL_Window* window, SDL_Renderer* renderer, std::unique_ptr<ReadoutFont> font);

  // Handles the waiting events, then, up to `deadline`, sleeps for more;
  // with `untilKey` it returns as soon as a key is in the buffer.
  void pump(std::optional<Clock::time_point> deadline, bool untilKey);
  void handle(const SDL_Event& event);
  // The blink and the beeper's timers; redraws when the picture is stale.
  void tick(Clock::time_point now);
  std::optional<Clock::time_point> nextWake() const;
  void redraw();
  // Whether the picture blinks now: something blinks, and the user can see it.
  bool blinksNow() const;
  void throwIfClosed(bool fromPresent);
  // The next buffered key; stops the program once the window is closed.
  std::optional<KeyString> takeKey();
  void takeScreenshot();
  void toggleStudy();
  // Runs the open 3D view until it is closed or the window is.
  void runStudy();
  void drawStudy();
  // Whether the window covers the display, by the window manager or by itself.
  bool fullscreen() const;
  void toggleFullscreen();
  void setFullscreen(bool on);

  HostOptions options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  ScreenPainter painter_;
  Beeper beeper_;
  KeyBuffer keys_;

  Display shown_;
  bool haveShown_ = false;
  bool blinking_ = false;
  bool blinkOn_ = true;
  Clock::time_point nextBlink_;
  Clock::time_point nextFrame_;
  bool stale_ = false;
  bool visible_ = true;
  bool focused_ = true;
  bool pendingPaint_ = false;  // a drawing of --speed instant waits for its frame
  bool closed_ = false;
  bool stopThrown_ = false;
  bool paintFailed_ = false;
  bool ended_ = false;          // the program is over; the end notice shows
  bool coverFullscreen_ = false;  // fullscreen done by covering the display, with no window manager
  SDL_Rect windowed_{};         // where the window was before that
  int screenshotNumber_ = 1;
  ReadoutText readout_;          // of the flight on the plot, or of the menu
  std::optional<FlightReport> lastThrow_;  // the last finished flight
  bool readoutOverlay_ = false;  // the host key asked for it over the picture
  std::optional<std::string> note_;  // a screenshot's note, shown until noteEnds_
  Clock::time_point noteEnds_;
  StudyRecorder recorder_;                // the session's throws, the one in the air too
  double viewAngle_ = 30;                 // the menu's last view angle
  std::unique_ptr<StudyView> study_;      // the open 3D view
  StudyCanvas canvas_;
  bool studied_ = false;                  // the 3D view was open once
  bool studyStale_ = false;
  Clock::time_point studyOpened_;
  Clock::time_point nextStudyFrame_;
  Clock::duration studyFrame_{};          // the display's frame period
  Clock::duration paused_{};              // all the time the 3D view was open
};

}  // namespace boomerang
