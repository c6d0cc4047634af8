// The headless front-end's run: parse, run, write what was asked for.
#include "host/headless/HeadlessFrontEnd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "app/Program.h"
#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"
#include "host/common/RgbImage.h"
#include "host/common/SafeFile.h"
#include "host/headless/DisplayDump.h"
#include "host/headless/GifRecorder.h"
#include "host/headless/HeadlessHost.h"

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

}  // namespace

int runHeadlessFrontEnd(const HostOptions& options) {
  ParsedKeyScript script = parseKeyScript(options.keys);
  if (!script.ok()) {
    const std::string where = options.keysFile.empty() ? "--keys: " : "";
    complain("bad key script: " + where + script.error->describe(options.keysFile) + "; try 'boomerang --help'");
    return kBadScript;
  }
  GifRecorder gif(options.gifScale,
                  options.gifDisplaySize ? GifRecorder::Shape::Display : GifRecorder::Shape::Source);
  HeadlessHost host(std::move(script.keys));
  if (!options.gifPath.empty()) host.recordInto(gif);
  const ProgramOutcome outcome = runProgram(host, options.launch);

  bool allWritten = true;
  std::string error;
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
  if (!options.gifPath.empty()) {
    const std::vector<std::uint8_t> bytes = gif.finished();
    allWritten = written(writeTextFileSafely(options.gifPath,
                                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                             error), error) &&
                 allWritten;
  }
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  return allWritten ? outcome.exitStatus() : kOutputFailed;
}

}  // namespace boomerang
