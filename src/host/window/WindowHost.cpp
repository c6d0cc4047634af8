// The window host: SDL events in, frames out, on the program's own thread.
#include "host/window/WindowHost.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/common/RgbImage.h"
#include "host/common/TextEscape.h"
#include "host/window/EndNotice.h"
#include "host/window/KeyMapping.h"
#include "host/window/PictureLayout.h"
#include "host/window/Screenshot.h"
#include "host/window/StopSignals.h"
#include "host/window/WindowManager.h"

namespace boomerang {

namespace {

bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Whether an OpenGL renderer draws through a GL that rasterises on the CPU
// (a virtual display, a machine without a graphics driver). SDL's own
// software renderer is then cheaper: it keeps its frame, so that a blink
// redraws one character cell instead of every pixel of the window.
bool drawsWithSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::open(const HostOptions& options, std::string& error) {
  SDL_SetMainReady();
  // The stop signals are the front-end's (StopSignals), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "boomerang");
  // Unless the user chose SDL's driver, only the display that is named is
  // tried, and not at all when none is: a driver tried in vain prints its own
  // complaint (Wayland's about XDG_RUNTIME_DIR) before ours.
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen) {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool x11 = SDL_getenv("DISPLAY") != nullptr && SDL_getenv("DISPLAY")[0] != '\0';
    const bool waylandReachable = wayland != nullptr && wayland[0] != '\0' &&
                                  (wayland[0] == '/' || (runtime != nullptr && runtime[0] == '/'));
    if (!x11 && !waylandReachable) {
      error = wayland != nullptr && wayland[0] != '\0' ? "WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not"
                                                        : "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return nullptr;
    }
    if (!waylandReachable) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = chosen ? SDL_GetError() : "the display could not be opened";
    return nullptr;
  }
  // With no reachable display SDL falls back to drivers that show nothing:
  // a window nobody sees would wait for keys that never come.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !chosen) {
    error = "the display could not be opened";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto font = std::make_unique<ReadoutFont>();
  if (!font->message().empty()) std::fprintf(stderr, "boomerang: %s\n", font->message().c_str());
  SDL_Rect desktop{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  // Wide enough for the readout beside the picture, where the display has room.
  const WindowSize size =
      firstWindowSize(desktop.w, desktop.h, [&font](int pictureHeight) { return readoutBarWidth(pictureHeight, *font); });
  const int width = size.width, height = size.height;
  // --fullscreen is set once the window exists, when it can be asked who does it.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window =
      SDL_CreateWindow("boomerang", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && SDL_getenv("SDL_RENDER_DRIVER") == nullptr && drawsWithSoftwareGl(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // Else the software renderer's frames would go to the window through that same GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
  SDL_StartTextInput();
  return std::unique_ptr<WindowHost>(new WindowHost(options, window, renderer, std::move(font)));
}

WindowHost::WindowHost(const HostOptions& options, SDL_Window* window, SDL_Renderer* renderer,
                       std::unique_ptr<ReadoutFont> font)
    : options_(options),
      window_(window),
      renderer_(renderer),
      painter_(renderer, options.integerScaling, std::move(font)) {
  if (options.fullscreen) setFullscreen(true);
  painter_.paintBlack();
}

WindowHost::~WindowHost() {
  study_.reset();
  canvas_.release();
  if (studied_) StudyCanvas::releaseCaches();
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<KeyString> WindowHost::takeKey() {
  throwIfClosed(false);
  return keys_.take();
}

KeyString WindowHost::pollKey() {
  pump(std::nullopt, false);
  return takeKey().value_or(KeyString{});
}

KeyString WindowHost::waitKey() {
  if (pendingPaint_) redraw();
  for (;;) {
    pump(Clock::time_point::max(), true);
    if (std::optional<KeyString> key = takeKey()) return std::move(*key);
  }
}

void WindowHost::present(const Display& display) {
  pump(std::nullopt, false);
  throwIfClosed(true);
  const bool graphics = display.screenKind == ScreenKind::Graphics;
  if (graphics && !options_.instant) {
    pump(nextFrame_, false);
    throwIfClosed(true);
  }
  shown_ = display;
  haveShown_ = true;
  blinking_ = hasBlinking(display);
  const Clock::time_point now = Clock::now();
  // A change shows the cursor at once, so that it never hides while the user types.
  blinkOn_ = true;
  nextBlink_ = now + kBlinkPhase;
  if (graphics && options_.instant && now < nextFrame_) {
    // Drawings faster than frames are gathered into the next one, painted
    // when its time comes or when the program waits for a key.
    pendingPaint_ = true;
    return;
  }
  redraw();
  // Keep to the grid of frames while the drawings come in time; start afresh after a pause.
  nextFrame_ = now - nextFrame_ < kFramePeriod ? nextFrame_ + kFramePeriod : now + kFramePeriod;
}

void WindowHost::beep() { beeper_.beep(); }

void WindowHost::flightReport(const FlightReport& report) {
  readout_ = readoutText(report);
  // The finished throws, and the one in the air for a view opened on its plot.
  recorder_.take(report);
  // The states in flight show with the present that follows; the end of a
  // run by a key has none, so it is painted at the next turn of the loop.
  if (report.finished()) {
    lastThrow_ = report;
    stale_ = true;
  }
}

void WindowHost::menuValues(std::span<const Single, 5> values) {
  viewAngle_ = values[4].toDouble();
  ReadoutText text = menuReadoutText(values, lastThrow_ ? &*lastThrow_ : nullptr);
  if (text == readout_) return;
  readout_ = std::move(text);
  stale_ = true;
}

void WindowHost::programEnded(const Display& display, const ProgramOutcome& outcome) {
  if (!closed_) {
    shown_ = display;
    haveShown_ = true;
    blinking_ = hasBlinking(display);
    redraw();
  }
  const bool reportStays =
      outcome.kind == ProgramOutcome::Kind::Fault || outcome.kind == ProgramOutcome::Kind::Break;
  if (!reportStays) return;
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  // The report stays until a key typed after it, or until the window is
  // closed; the window says so.
  if (!closed_) {
    ended_ = true;
    SDL_SetWindowTitle(window_, kEndedTitle);
    redraw();
  }
  keys_.clear();
  while (!closed_ && keys_.empty()) pump(Clock::time_point::max(), true);
}

void WindowHost::pump(std::optional<Clock::time_point> deadline, bool untilKey) {
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    if (study_) {
      // The time the view stays open is no time of the program's.
      const Clock::duration before = paused_;
      runStudy();
      if (deadline && *deadline != Clock::time_point::max()) *deadline += paused_ - before;
    }
    if (StopSignals::received() != 0) closed_ = true;
    const Clock::time_point now = Clock::now();
    tick(now);
    if (closed_ || (untilKey && !keys_.empty())) return;
    if (!deadline || now >= *deadline) return;

    std::optional<Clock::time_point> wake = nextWake();
    if (*deadline != Clock::time_point::max()) wake = wake ? std::min(*wake, *deadline) : *deadline;
    int timeoutMs = -1;
    if (wake) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
      timeoutMs = static_cast<int>(std::clamp<long long>(remaining, 0, INT_MAX));
    }
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) handle(event);
  }
}

std::optional<WindowHost::Clock::time_point> WindowHost::nextWake() const {
  std::optional<Clock::time_point> wake;
  if (blinksNow()) wake = nextBlink_;
  if (pendingPaint_) wake = wake ? std::min(*wake, nextFrame_) : nextFrame_;
  if (note_) wake = wake ? std::min(*wake, noteEnds_) : noteEnds_;
  if (const Uint64 idle = beeper_.idleDeadline(); idle != 0) {
    const Clock::time_point at = Clock::now() + std::chrono::milliseconds(idle - std::min(idle, SDL_GetTicks64()));
    wake = wake ? std::min(*wake, at) : at;
  }
  return wake;
}

void WindowHost::tick(Clock::time_point now) {
  if (blinksNow() && now >= nextBlink_) {
    blinkOn_ = !blinkOn_;
    nextBlink_ = now - nextBlink_ < kBlinkPhase ? nextBlink_ + kBlinkPhase : now + kBlinkPhase;
    stale_ = true;
  }
  beeper_.idle();
  if (note_ && now >= noteEnds_) {
    note_.reset();
    stale_ = true;
  }
  if (pendingPaint_ && now >= nextFrame_) {
    stale_ = true;
    nextFrame_ = now + kFramePeriod;
  }
  if (stale_) redraw();
}

void WindowHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          visible_ = true;
          stale_ = true;
          studyStale_ = true;
          break;
        // Away from the keyboard the cursor stands still, shown, and costs nothing.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          blinkOn_ = true;
          stale_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          nextBlink_ = Clock::now() + kBlinkPhase;
          break;
        default: break;
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      painter_.reset();
      stale_ = true;
      studyStale_ = true;
      return;
    default: break;
  }
  KeyAction action = translateEvent(event);
  if (study_ && (action.kind == KeyAction::Kind::None || action.kind == KeyAction::Kind::Keys ||
                 action.kind == KeyAction::Kind::ToggleReadout)) {
    // No key of the view's reaches the program.
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window_, &points, &unused);
    SDL_GetRendererOutputSize(renderer_, &pixels, &unused);
    const double pixelsPerPoint = points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1.0;
    switch (study_->handle(event, pixelsPerPoint)) {
      case StudyView::Effect::None: break;
      case StudyView::Effect::Changed: studyStale_ = true; break;
      case StudyView::Effect::Close: toggleStudy(); break;
    }
    return;
  }
  switch (action.kind) {
    case KeyAction::Kind::None: break;
    case KeyAction::Kind::ToggleStudy: toggleStudy(); break;
    case KeyAction::Kind::Screenshot: takeScreenshot(); break;
    case KeyAction::Kind::ToggleFullscreen: toggleFullscreen(); break;
    case KeyAction::Kind::ToggleReadout:
      readoutOverlay_ = !readoutOverlay_;
      stale_ = true;
      break;
    case KeyAction::Kind::Keys:
      for (KeyString& key : action.keys) keys_.put(std::move(key));
      break;
  }
}

bool WindowHost::blinksNow() const { return blinking_ && focused_ && visible_; }

void WindowHost::redraw() {
  stale_ = false;
  pendingPaint_ = false;
  if (!visible_) return;  // painted afresh when it shows again
  if (!haveShown_) {
    painter_.paintBlack();
    return;
  }
  RgbImage picture = renderDisplay(shown_, blinkOn_);
  if (ended_) drawEndNotice(picture);
  std::string error;
  if (!painter_.paint(picture, error, ReadoutScene{readout_, readoutOverlay_, note_}) && !paintFailed_) {
    // Said once: a renderer that fails keeps failing, and the keys still work.
    std::fprintf(stderr, "boomerang: cannot draw the window (%s)\n", error.c_str());
    paintFailed_ = true;
  }
}

void WindowHost::throwIfClosed(bool fromPresent) {
  if (!closed_) return;
  // The program shows its last picture once more while it unwinds; let it.
  if (fromPresent && stopThrown_) return;
  stopThrown_ = true;
  throw ProgramEnd{ProgramOutcome{ProgramOutcome::Kind::HostStopped, {}, {}}};
}

void WindowHost::takeScreenshot() {
  Display blank;
  const RgbImage screen = renderDisplay(haveShown_ ? shown_ : blank, blinkOn_);
  std::string error;
  const std::string path = saveScreenshot(screen, options_.screenshotDir, screenshotNumber_, error);
  if (path.empty()) {
    std::fprintf(stderr, "boomerang: %s\n", error.c_str());
    note_ = "Screenshot not saved";
  } else {
    std::fprintf(stderr, "saved screenshot to %s\n", escapeControls(path).c_str());
    note_ = "Saved " + escapeControls(std::filesystem::path(path).filename().string());
  }
  // Said briefly beside the picture; the file itself is the screen alone.
  noteEnds_ = Clock::now() + kNoteTime;
  stale_ = true;
  studyStale_ = true;
}

void WindowHost::toggleStudy() {
  const Clock::time_point now = Clock::now();
  if (study_) {
    study_.reset();
    canvas_.release();
    painter_.releaseView();
    // The program's clocks start again where they stood.
    const Clock::duration open = now - studyOpened_;
    paused_ += open;
    nextFrame_ += open;
    nextBlink_ += open;
    stale_ = true;
    return;
  }
  if (!StudyCanvas::available()) {
    note_ = "No 3D view in this build";
    noteEnds_ = now + kNoteTime;
    stale_ = true;
    return;
  }
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
  StudyThrows throws = studyThrows();
  const double viewAngle = studyViewAngle(throws, viewAngle_);
  study_ = std::make_unique<StudyView>(std::move(throws), viewAngle, width, height);
  studied_ = true;
  studyOpened_ = now;
  studyStale_ = true;
  nextStudyFrame_ = now;
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const int hertz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  studyFrame_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

void WindowHost::runStudy() {
  while (study_ && !closed_) {
    SDL_Event event;
    while (study_ && SDL_PollEvent(&event) != 0) handle(event);
    if (StopSignals::received() != 0) closed_ = true;
    if (!study_ || closed_) return;
    const Clock::time_point now = Clock::now();
    beeper_.idle();
    if (note_ && now >= noteEnds_) {
      note_.reset();
      stale_ = studyStale_ = true;
    }
    if (study_->advance(now)) studyStale_ = true;
    // One frame a display frame at most, however many events come.
    if (studyStale_ && now >= nextStudyFrame_) {
      drawStudy();
      nextStudyFrame_ = now - nextStudyFrame_ < studyFrame_ ? nextStudyFrame_ + studyFrame_ : now + studyFrame_;
    }
    std::optional<Clock::time_point> wake;
    if (studyStale_ || study_->playing()) wake = nextStudyFrame_;
    if (note_) wake = wake ? std::min(*wake, noteEnds_) : noteEnds_;
    if (const Uint64 idle = beeper_.idleDeadline(); idle != 0) {
      const Clock::time_point at = now + std::chrono::milliseconds(idle - std::min(idle, SDL_GetTicks64()));
      wake = wake ? std::min(*wake, at) : at;
    }
    int timeoutMs = -1;
    if (wake) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count();
      timeoutMs = static_cast<int>(std::clamp<long long>(remaining, 0, INT_MAX));
    }
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) handle(event);
  }
}

void WindowHost::drawStudy() {
  studyStale_ = false;
  if (!visible_ || !study_) return;
  int width = 0, height = 0;
  std::string error;
  bool drawn = SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  if (!drawn) error = SDL_GetError();
  if (drawn && width > 0 && height > 0) {
    study_->resize(width, height);
    drawn = canvas_.paint(study_->scene(), error);
    if (drawn) {
      const ReadoutDrawing drawing =
          layoutStudyReadout(study_->readoutLines(), StudyView::hintLines(), note_, width, height, painter_.font());
      drawn = painter_.paintView(canvas_.pixels(), canvas_.pitch(), width, height, drawing, error);
    }
  }
  if (!drawn && !paintFailed_) {
    std::fprintf(stderr, "boomerang: cannot draw the window (%s)\n", error.c_str());
    paintFailed_ = true;
  }
}

bool WindowHost::fullscreen() const { return coverFullscreen_ || isFullscreen(window_); }

void WindowHost::toggleFullscreen() { setFullscreen(!fullscreen()); }

void WindowHost::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (coverFullscreen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    coverFullscreen_ = false;
  } else if (!on) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (windowManagerHandlesFullscreen(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody would act on the request (SDL would then draw for a size the
    // window never gets): the window covers its display itself.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    coverFullscreen_ = true;
  }
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  stale_ = true;
}

}  // namespace boomerang
