// The headless front-end's run: parse, run, write what was asked for.
#include "host/headless/HeadlessFrontEnd.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Program.h"
#include "host/common/EndingSignals.h"
#include "host/common/GifRecorder.h"
#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"
#include "host/common/RgbImage.h"
#include "host/common/SafeFile.h"
#include "host/common/TextEscape.h"
#include "host/headless/DisplayDump.h"
#include "host/headless/HeadlessHost.h"
#include "study/DrawListText.h"
#include "study/StudyRequest.h"
#include "study/StudyScene.h"
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
#include "host/common/StudyPainter.h"
#endif

namespace boomerang {

namespace {

constexpr int kBadScript = 2;
constexpr int kOutputFailed = 1;

void complain(const std::string& message) { std::fprintf(stderr, "boomerang: %s\n", message.c_str()); }

bool written(bool ok, const std::string& error) {
  if (!ok) complain(error);
  return ok;
}

// "-" is standard output, written and flushed here so that a failure is
// said with its reason: the check of the standard output at the program's
// end would find only that some earlier write failed, not why. The stream's
// error is then cleared, as it has been reported.
bool writeStandardOutput(const std::function<bool(std::FILE*, std::string&)>& write, std::string& error) {
  errno = 0;
  std::string why;
  const bool encoded = write(stdout, why);
  const bool flushed = std::fflush(stdout) == 0;
  if (encoded && flushed && std::ferror(stdout) == 0) return true;
  if (std::ferror(stdout) != 0 || !flushed || why.empty()) why = errno != 0 ? std::strerror(errno) : "write error";
  error = "cannot write to standard output: " + why;
  std::clearerr(stdout);
  return false;
}

// The temporary file of a GIF being streamed, removed when a signal ends the
// program before the file is put in place.
const char* volatile temporaryToRemove = nullptr;

void removeTemporaryAndEnd(int signal) {
  if (const char* path = temporaryToRemove) unlink(path);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// While it exists, the signals that would end the program (and are not
// ignored) remove the temporary file first; the program then ends by the
// signal as before.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(const std::string& path) : path_(path) {
    if (path_.empty()) return;
    temporaryToRemove = path_.c_str();
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals()) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      if (sigaction(signal, &action, nullptr) == 0) caught_.push_back(signal);
    }
  }
  ~TemporaryFileGuard() {
    for (const int signal : caught_) std::signal(signal, SIG_DFL);
    temporaryToRemove = nullptr;
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  std::string path_;
  std::vector<int> caught_;
};

// Where --gif goes as it is recorded: a file written safely, or standard
// output for "-".
class GifOutput final : public GifSink {
 public:
  explicit GifOutput(const std::string& path) : path_(path), file_(path) {}

  bool open(std::string& error) {
    if (toStandardOutput()) {
      out_ = stdout;
      return true;
    }
    if (!file_.open(error)) return false;
    out_ = file_.file();
    guard_.emplace(file_.temporaryPath());
    return true;
  }

  bool write(const std::uint8_t* bytes, std::size_t size) override {
    errno = 0;
    if (std::fwrite(bytes, 1, size, out_) == size) return true;
    reason_ = errno;
    if (!toStandardOutput()) file_.failed(reason_);
    return false;
  }

  // Puts the GIF in place; false with `error` set when it could not be written.
  bool commit(std::string& error) {
    const bool ok = toStandardOutput() ? commitStandardOutput(error) : file_.commit(error);
    guard_.reset();
    return ok;
  }

  // Leaves the path as it was.
  void discard() {
    file_.discard();
    guard_.reset();
  }

  bool toStandardOutput() const { return path_ == "-"; }

 private:
  // As writeStandardOutput says it: the reason of the first failure, and the
  // stream's error cleared as it has been reported.
  bool commitStandardOutput(std::string& error) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int flushReason = errno;
    if (reason_ == 0 && flushed && std::ferror(stdout) == 0) return true;
    const int why = reason_ != 0 ? reason_ : flushReason;
    error = std::string("cannot write to standard output: ") + (why != 0 ? std::strerror(why) : "write error");
    std::clearerr(stdout);
    return false;
  }

  std::string path_;
  SafeFileWriter file_;
  std::optional<TemporaryFileGuard> guard_;
  std::FILE* out_ = nullptr;
  int reason_ = 0;
};

std::string lostGif(const GifOutput& output, const std::string& path, int frames) {
  return "the GIF could not be recorded: out of memory after " + std::to_string(frames) +
         (frames == 1 ? " frame; " : " frames; ") +
         (output.toStandardOutput() ? std::string("standard output has a GIF cut short")
                                    : shownText(path, kShownPathLength) + " is left as it was");
}

// --view3d: the study view of the session's throws, PNG or SVG as the
// command line read the file's name.
bool writeStudyView(const HostOptions& options, const StudyThrows& throws, std::string& error) {
  if (throws.empty()) {
    error = "--view3d: the session flew no throw, so " + shownText(options.view3dPath, kShownPathLength) +
            " is left as it was";
    return false;
  }
  const SceneRequest request =
      studySceneRequest(throws, options.view3dWidth, options.view3dHeight, options.view3dCamera, options.view3dTime);
  const DrawList list = buildStudyScene(throws, request);
  const std::string& path = options.view3dPath;
  if (options.view3dSvg) return writeTextFileSafely(path, drawListSvg(list), error);
#ifdef BOOMERANG_HAVE_STUDY_PAINTER
  RgbImage image;
  const bool painted = paintDrawListImage(list, image, error);
  releasePainterCaches();
  return painted && writePng(path, image, error);
#else
  error = "--view3d: this build paints no PNG";
  return false;
#endif
}

}  // namespace

int runHeadlessFrontEnd(const HostOptions& options, const HeadlessTestHooks& hooks) {
  ParsedKeyScript script = parseKeyScript(options.keys);
  if (!script.ok()) {
    const std::string where = options.keysFile.empty() ? "--keys: " : "";
    complain("bad key script: " + where + script.error->describe(options.keysFile) + "; try 'boomerang --help'");
    return kBadScript;
  }
  bool allWritten = true;
  std::string error;
  HeadlessHost host(std::move(script.keys));
  // The GIF grows as the run goes, frame by frame.
  GifOutput gifOutput(options.gifPath);
  std::optional<GifRecorder> gif;
  if (!options.gifPath.empty()) {
    if (gifOutput.open(error)) {
      gif.emplace(gifOutput, options.gifScale,
                  options.gifDisplaySize ? GifRecorder::Shape::Display : GifRecorder::Shape::Source);
      gif->failAfterFramesForTesting(hooks.gifFramesBeforeOutOfMemory);
      host.recordInto(*gif);
    } else {
      allWritten = written(false, error);
    }
  }
  const ProgramOutcome outcome = runProgram(host, host, options.launch);

  if (options.dumpPath == "-") {
    const std::string dump = dumpDisplay(host.finalDisplay());
    allWritten = written(writeStandardOutput(
                             [&](std::FILE* file, std::string&) {
                               return std::fwrite(dump.data(), 1, dump.size(), file) == dump.size();
                             },
                             error),
                         error);
  } else if (!options.dumpPath.empty()) {
    allWritten = written(writeTextFileSafely(options.dumpPath, dumpDisplay(host.finalDisplay()), error), error);
  }
  if (!options.pngPath.empty()) {
    const RgbImage screen = renderDisplay(host.finalDisplay());
    const RgbImage& picture = options.pngDisplaySize ? displayPicture(screen) : screen;
    if (options.pngPath == "-") {
      allWritten = written(writeStandardOutput([&](std::FILE* file, std::string& why) { return writePng(file, picture, why); },
                                               error),
                           error) &&
                   allWritten;
    } else {
      allWritten = written(writePng(options.pngPath, picture, error), error) && allWritten;
    }
  }
  if (options.reportPath == "-") {
    // A failed write to standard output is reported with the others at the end.
    std::fwrite(host.flightReports().data(), 1, host.flightReports().size(), stdout);
  } else if (!options.reportPath.empty()) {
    allWritten = written(writeTextFileSafely(options.reportPath, host.flightReports(), error), error) && allWritten;
  }
  if (!options.view3dPath.empty()) {
    allWritten = written(writeStudyView(options, host.studyThrows(), error), error) && allWritten;
  }
  if (gif) {
    bool recorded = !host.recordingRanOutOfMemory();
    if (recorded) {
      try {
        gif->finish();
      } catch (const std::bad_alloc&) {
        gif->abandon();
        recorded = false;
      }
    }
    if (recorded) {
      allWritten = written(gifOutput.commit(error), error) && allWritten;
    } else {
      gifOutput.discard();
      complain(lostGif(gifOutput, options.gifPath, gif->frames()));
      allWritten = false;
    }
  }
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  return allWritten ? outcome.exitStatus() : kOutputFailed;
}

}  // namespace boomerang
