// The headless front-end's run: parse, run, write what was asked for.
#include "host/headless/HeadlessFrontEnd.h"

#include <cstdio>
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

}  // namespace

int runHeadlessFrontEnd(const HostOptions& options) {
  ParsedKeyScript script = parseKeyScript(options.keys);
  if (!script.ok()) {
    const std::string where = options.keysFile.empty() ? "--keys: " : "";
    complain("bad key script: " + where + script.error->describe(options.keysFile) + "; try 'boomerang --help'");
    return kBadScript;
  }
  GifRecorder gif(options.gifScale);
  HeadlessHost host(std::move(script.keys));
  if (!options.gifPath.empty()) host.recordInto(gif);
  const ProgramOutcome outcome = runProgram(host, options.launch);

  bool allWritten = true;
  std::string error;
  if (!options.dumpPath.empty()) {
    allWritten = written(writeTextFileSafely(options.dumpPath, dumpDisplay(host.finalDisplay()), error), error);
  }
  if (!options.pngPath.empty()) {
    const RgbImage screen = renderDisplay(host.finalDisplay());
    allWritten = written(writePng(options.pngPath, options.pngDisplaySize ? displayPicture(screen) : screen, error), error) &&
                 allWritten;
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
