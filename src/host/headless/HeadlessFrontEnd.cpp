// The headless front-end's run: parse, run, write what was asked for.
#include "host/headless/HeadlessFrontEnd.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "app/Program.h"
#include "host/common/PictureScale.h"
#include "host/common/PngFile.h"
#include "host/common/RgbImage.h"
#include "host/headless/DisplayDump.h"
#include "host/headless/HeadlessHost.h"

namespace boomerang {

namespace {

constexpr int kBadScript = 2;
constexpr int kOutputFailed = 1;

void complain(const std::string& message) { std::fprintf(stderr, "boomerang: %s\n", message.c_str()); }

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (!out) {
    complain("cannot write the dump " + path);
    return false;
  }
  return true;
}

}  // namespace

int runHeadlessFrontEnd(const HostOptions& options) {
  ParsedKeyScript script = parseKeyScript(options.keys);
  if (!script.ok()) {
    const std::string where = options.keysFile.empty() ? "--keys: " : "";
    complain("bad key script: " + where + script.error->describe(options.keysFile));
    return kBadScript;
  }
  HeadlessHost host(std::move(script.keys));
  const ProgramOutcome outcome = runProgram(host);

  bool written = true;
  if (!options.dumpPath.empty()) written = writeText(options.dumpPath, dumpDisplay(host.finalDisplay())) && written;
  if (!options.pngPath.empty()) {
    std::string error;
    const RgbImage screen = renderDisplay(host.finalDisplay());
    if (!writePng(options.pngPath, options.pngDisplaySize ? displayPicture(screen) : screen, error)) {
      complain(error);
      written = false;
    }
  }
  if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
  return written ? outcome.exitStatus() : kOutputFailed;
}

}  // namespace boomerang
