// The explorer's pictures come from a module loaded only for a --map or a
// --plot, found beside the explorer's own file: the explorer links none of
// the drawing libraries, and a copy of it without a usable module still
// sweeps, and says which module it could not use and why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/ToolRun.h"

namespace boomerang {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::runTool;
using testing::TemporaryFolder;
using testing::ToolRun;

#ifdef BOOMERANG_PICTURES_MODULE

namespace fs = std::filesystem;

TEST(ExplorePicturesModuleTest, TheExplorerLoadsNoDrawingLibraryAtStart) {
  // What ld.so would load, as ldd lists it, without running the program.
  testing::ChildSetup setup;
  TemporaryFolder folder;
  setup.stdoutPath = folder.file("out");
  setup.stderrPath = folder.file("err");
  setup.set = {{"LD_TRACE_LOADED_OBJECTS", "1"}};
  const ToolRun explorer = testing::runChild(BOOMERANG_EXPLORE, {}, setup);
  ASSERT_EQ(explorer.status, 0) << explorer.err;
  ASSERT_THAT(explorer.out, HasSubstr("libc.so"));
  for (const char* library : {"libcairo", "libfontconfig", "libfreetype", "libpng", "libpixman"}) {
    EXPECT_THAT(explorer.out, Not(HasSubstr(library)));
  }
}

// The explorer copied to BIN/boomerang-explore, and what an install would
// hold at its module's place.
class ExplorerCopy {
 public:
  ExplorerCopy() {
    fs::create_directories(folder_.file("bin"));
    fs::copy_file(BOOMERANG_EXPLORE, explorer());
    module_ = (fs::path(folder_.file("bin")) / BOOMERANG_PICTURES_FOLDER / fs::path(BOOMERANG_PICTURES_MODULE).filename())
                  .lexically_normal()
                  .string();
  }
  std::string explorer() const { return folder_.file("bin/boomerang-explore"); }
  const std::string& module() const { return module_; }
  std::string file(const std::string& name) const { return folder_.file(name); }
  void placeModule(const std::string& from) const {
    fs::create_directories(fs::path(module_).parent_path());
    fs::copy_file(from, module_);
  }
  void placeText(const std::string& text) const {
    fs::create_directories(fs::path(module_).parent_path());
    std::ofstream(module_) << text;
  }

 private:
  TemporaryFolder folder_;
  std::string module_;
};

TEST(ExplorePicturesModuleTest, ACopyWithoutAUsableModuleSweepsAndSaysWhyItDrawsNothing) {
  const std::vector<std::string> sweep = {"--velocity", "30:31", "--aim", "10:11"};
  const ToolRun expected = runTool(BOOMERANG_EXPLORE, sweep);
  ASSERT_EQ(expected.status, 0) << expected.err;

  struct Case {
    const char* what;
    std::function<void(const ExplorerCopy&)> place;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"no module", [](const ExplorerCopy&) {}, "the pictures module is missing: "},
      {"not a library", [](const ExplorerCopy& c) { c.placeText("not a library\n"); }, "cannot be loaded: "},
      {"another build's module", [](const ExplorerCopy& c) { c.placeModule(BOOMERANG_OTHER_BUILD_PICTURES); },
       "is from another build: it is \"boomerang 0.1.0 pictures 1 (heat map 1)\", this explorer needs \"boomerang "},
      {"an earlier build's module of the same version",
       [](const ExplorerCopy& c) { c.placeModule(BOOMERANG_OTHER_INTERFACE_PICTURES); }, "is from another build: "},
      {"the real module", [](const ExplorerCopy& c) { c.placeModule(BOOMERANG_PICTURES_MODULE); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExplorerCopy copy;
    c.place(copy);

    // Start-up and a sweep do not need the module.
    const ToolRun help = runTool(copy.explorer(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--map"));
    const ToolRun plain = runTool(copy.explorer(), sweep);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, expected.out);

    // A map with its rows, and a plot of named throws: with a usable module
    // the rows as ever; without one, one line before anything is swept, and
    // no file left.
    std::vector<std::string> withMap = sweep;
    for (const char* a : {"--rows", "--map"}) withMap.push_back(a);
    withMap.push_back(copy.file("map.png"));
    const ToolRun map = runTool(copy.explorer(), withMap);
    const ToolRun plot = runTool(copy.explorer(), {"--throw", "30,10,5,7", "--plot", copy.file("plot.svg")});
    if (c.reason == nullptr) {
      EXPECT_EQ(map.out, expected.out);
      EXPECT_EQ(map.status, 0) << map.err;
      EXPECT_EQ(plot.status, 0) << plot.err;
      EXPECT_TRUE(fs::exists(copy.file("map.png")));
      continue;
    }
    for (const auto& [run, picture] : {std::pair{&map, "map.png"}, std::pair{&plot, "plot.svg"}}) {
      EXPECT_EQ(run->status, 1) << run->err;
      EXPECT_EQ(run->out, "");
      EXPECT_THAT(run->err, HasSubstr("boomerang-explore: cannot draw " + copy.file(picture) + ": "));
      EXPECT_THAT(run->err, HasSubstr(copy.module()));
      EXPECT_THAT(run->err, HasSubstr(c.reason));
      EXPECT_EQ(run->err.find('\n'), run->err.size() - 1) << "one line";
      EXPECT_FALSE(fs::exists(copy.file(picture)));
    }
  }
}

#endif

}  // namespace
}  // namespace boomerang
