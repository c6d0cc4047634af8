// The explorer at its limits: grids too large to count in 64 bits, more jobs
// than cores, too little memory for its threads, and pictures written over
// links, pipes and private files. The sweep itself is driven directly too:
// every throw once, in order, whatever the number of jobs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tools/ToolRun.h"
#include "tools/explore/Grid.h"
#include "tools/explore/Sweep.h"

namespace boomerang {
namespace {

using testing::runTool;
using testing::TemporaryFolder;
using testing::ToolRun;

// Tests the explorer from two sides: as a child process, judged by its exit status, its two
// streams and the files it leaves, and in-process, by calling Grid and sweepGrid directly. The
// in-process tests build their grids with gridOfSizes and watch the sweep through the callbacks
// they hand to it. The picture tests go through mapTo, which adds a map path to a small fixed grid
// and calls explore; they are compiled only with BOOMERANG_HAVE_CAIRO. Tests share nothing but
// constant argument lists, and each picture test works in a TemporaryFolder of its own.
ToolRun explore(const std::vector<std::string>& arguments) { return runTool(BOOMERANG_EXPLORE, arguments); }

// True when the first newline is also the last character: "a\n" passes, "a" and "a\nb\n" do not.
// The empty check is needed because size() - 1 would wrap round to npos, which is also what find
// returns for an empty text.
bool oneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// Every value is the same 1.0, so only the axis lengths tell these grids apart. Memory grows with
// the sum of the sizes, not their product, which is why a grid of 2^64 throws can be built here.
Grid gridOfSizes(const std::array<std::size_t, 4>& sizes) {
  Grid grid;
  for (std::size_t i = 0; i < 4; ++i) grid.axes[i].assign(sizes[i], Single(1.0F));
  return grid;
}

TEST(ExploreLimitsTest, GridSizesPastSixtyFourBitsSaturateAndAreCountedExactly) {
  struct Case {
    std::array<std::size_t, 4> sizes;
    std::uint64_t size;
    std::string count;
  };
  constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
  // The second case is the largest here that still fits: 65536^3 * 65535 is 2^64 - 2^48. One more
  // value on the last axis makes 2^64, from where size() has to stay at the maximum while
  // countText() goes on giving the exact digits.
  const std::vector<Case> cases = {
      {{51, 46, 46, 51}, 5'503'716, "5503716"},
      {{65536, 65536, 65536, 65535}, 18'446'462'598'732'840'960ULL, "18446462598732840960"},
      {{65536, 65536, 65536, 65536}, kAll, "18446744073709551616"},  // would wrap to 0
      {{65536, 65536, 65536, 65537}, kAll, "18447025548686262272"},  // would wrap to 2^48
      {{1'000'000, 1'000'000, 1'000'000, 1'000'000}, kAll, "1000000000000000000000000"},
  };
  for (const Case& c : cases) {
    const Grid grid = gridOfSizes(c.sizes);
    EXPECT_EQ(grid.size(), c.size) << c.count;
    EXPECT_EQ(grid.countText(), c.count);
  }
}

TEST(ExploreLimitsTest, GridsTooLargeToCountAreRefusedBeforeAnyOutput) {
  // 6.5535 / 0.0001 is 65,535 steps, and the start itself makes 65,536. Ending at 6.5536 adds one
  // value, so the two runs ask for 2^64 and 2^64 + 2^48 throws.
  const std::string fine = "0:6.5535:0.0001";  // 65,536 values
  for (const std::string& last : {fine, std::string("0:6.5536:0.0001")}) {
    const ToolRun run = explore({"--velocity", fine, "--aim", fine, "--tilt", fine, "--lay-down", last});
    EXPECT_EQ(run.status, 2) << last;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(oneLine(run.err)) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr("more than the 100000000 of one run"));
    EXPECT_THAT(run.err, ::testing::HasSubstr(last == fine ? "18446744073709551616" : "18447025548686262272"));
  }
}

// Every throw exactly once, in order, in chunks that follow one another.
TEST(ExploreLimitsTest, TheSweepHandsEveryThrowOverOnceInOrderForAnyNumberOfJobs) {
  for (const std::size_t throws : {1U, 3U, 64U, 65U, 2000U}) {
    const Grid grid = gridOfSizes({throws, 1, 1, 1});
    for (const int jobs : {1, 2, 7, 15, 1000}) {
      SweepSettings settings;
      settings.jobs = jobs;
      // Both counters are plain locals changed inside the callbacks without a lock, so the test
      // relies on sweepGrid not running its callbacks at the same time as one another.
      std::uint64_t next = 0;
      std::uint64_t progressed = 0;
      const SweepEnd end = sweepGrid(
          grid, settings,
          [&](const SweepChunk& chunk) {
            // `next` is the number of throws taken so far, so a gap, a repeat or two swapped
            // chunks fail here at once. A missing tail shows only in the total after the sweep.
            EXPECT_EQ(chunk.first, next);
            EXPECT_TRUE(chunk.complete);
            // An empty chunk would leave `next` as it was and slip through the order check.
            EXPECT_FALSE(chunk.summaries.empty());
            next += chunk.summaries.size();
            return true;
          },
          [&](std::uint64_t done) {
            EXPECT_GE(done, progressed);
            progressed = done;
          });
      EXPECT_EQ(end, SweepEnd::Finished);
      EXPECT_EQ(next, throws) << jobs << " jobs";
    }
  }
}

TEST(ExploreLimitsTest, TheSweepStopsWhenTheTakerSaysSo) {
  const Grid grid = gridOfSizes({5000, 1, 1, 1});
  for (const int jobs : {1, 4, 1000}) {
    SweepSettings settings;
    settings.jobs = jobs;
    int taken = 0;
    const SweepEnd end = sweepGrid(
        grid, settings, [&](const SweepChunk&) { return ++taken < 3; }, [](std::uint64_t) {});
    EXPECT_EQ(end, SweepEnd::Stopped);
    EXPECT_EQ(taken, 3);
  }
}

// A kernel of its own flies each chunk: it gets every range of the grid once.
TEST(ExploreLimitsTest, AnotherKernelCanFlyTheChunks) {
  const Grid grid = gridOfSizes({300, 1, 1, 1});
  SweepSettings settings;
  settings.jobs = 4;
  settings.kernel = [](const Grid&, std::uint64_t first, std::uint64_t end, const SweepSettings&,
                       SweepChunk& chunk) {
    for (std::uint64_t i = first; i < end; ++i) {
      ThrowSummary summary;
      // The throw's index in the grid travels in `steps`, so the taker can tell which throw each
      // summary stands for. The range is half-open: `end` itself belongs to the next chunk.
      summary.steps = static_cast<int>(i);
      chunk.summaries.push_back(summary);
    }
    return true;
  };
  std::vector<int> seen;
  sweepGrid(
      grid, settings,
      [&](const SweepChunk& chunk) {
        for (const ThrowSummary& s : chunk.summaries) seen.push_back(s.steps);
        return true;
      },
      [](std::uint64_t) {});
  ASSERT_EQ(seen.size(), 300U);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
}

// 11 velocities by 6 aims, 6 tilts and 6 lay-downs: 2,376 throws, more than the largest number of
// jobs tried.
const std::vector<std::string> kJobsGrid = {"--velocity", "20:40:2", "--aim", "0:45:9", "--tilt", "0:45:9",
                                            "--lay-down", "0:50:10"};

TEST(ExploreLimitsTest, TheOutputIsByteIdenticalFromOneJobToAThousand) {
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--json"}, {"--best", "5"}}) {
    std::vector<std::string> arguments = kJobsGrid;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string first;
    for (const char* jobs : {"1", "2", "7", "15", "1000"}) {
      std::vector<std::string> withJobs = arguments;
      withJobs.insert(withJobs.end(), {"--jobs", jobs});
      const ToolRun run = explore(withJobs);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      // The one-job run comes first and sets the text that the others must match; `first` starts
      // empty for each output format.
      if (first.empty()) {
        first = run.out;
        EXPECT_GT(first.size(), 400U);
      } else {
        EXPECT_TRUE(run.out == first) << jobs << " jobs, " << ::testing::PrintToString(extra);
      }
    }
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Under a small address-space limit not every thread can start; the run
// carries on with those that did (saying so in one line), or ends when memory
// runs out, never with an abort.
TEST(ExploreLimitsTest, TooLittleMemoryForTheThreadsIsNoAbort) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
  const std::string explore = std::string(BOOMERANG_EXPLORE) + " --velocity 20:40:4 --aim 0:45:15 --tilt 0:45:15 ";
  for (const char* options : {"--jobs 64", "--jobs 1000 --best 3 --refine"}) {
    const ToolRun free = runTool("/bin/sh", {"-c", explore + options});
    ASSERT_EQ(free.status, 0) << free.err;
    // The limit, in KiB, is set in the shell and so holds for this child only. With exec the
    // explorer takes the shell's place, so the status is its own; death by a signal such as an
    // abort would not come back as 0 or 1.
    const ToolRun limited = runTool("/bin/sh", {"-c", "ulimit -v 200000 && exec " + explore + options});
    ASSERT_THAT(limited.status, ::testing::AnyOf(0, 1)) << options << ": " << limited.err;
    if (limited.status == 0) {
      EXPECT_EQ(limited.out, free.out) << options;
      EXPECT_TRUE(limited.err.empty() || oneLine(limited.err)) << limited.err;
    } else {  // memory ran out: the rows printed by then are whole
      // What was printed must be a prefix of the unlimited run's output. The newline check below
      // then rules out a row cut in the middle.
      EXPECT_EQ(limited.out, free.out.substr(0, limited.out.size()));
      EXPECT_TRUE(limited.out.empty() || limited.out.back() == '\n');
      EXPECT_THAT(limited.err, ::testing::EndsWith("boomerang-explore: out of memory\n"));
    }
  }
}

#ifdef BOOMERANG_HAVE_CAIRO

const std::vector<std::string> kMapGrid = {"--velocity", "30:32", "--aim", "0:2"};

ToolRun mapTo(const std::string& path) {
  std::vector<std::string> arguments = kMapGrid;
  arguments.insert(arguments.end(), {"--map", path});
  return explore(arguments);
}

// A PNG file has the letters PNG in its second to fourth bytes. The size is tested first because
// substr(1, 3) throws on an empty text, as a file that could not be opened reads.
bool isPng(const std::string& bytes) { return bytes.size() > 8 && bytes.substr(1, 3) == "PNG"; }

TEST(ExploreLimitsTest, AMapThroughALinkUpdatesTheFileBehindIt) {
  TemporaryFolder folder;
  const std::string target = folder.file("target.png");
  const std::string link = folder.file("link.png");
  { std::ofstream(target) << "old"; }
  std::filesystem::create_symlink(target, link);
  const ToolRun run = mapTo(link);
  ASSERT_EQ(run.status, 0) << run.err;
  // A new file renamed over the link would make this a regular file and leave the target reading
  // "old"; the two checks together rule that out.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(isPng(testing::readWholeFile(target)));
}

TEST(ExploreLimitsTest, AMapKeepsThePermissionsOfTheFileItReplaces) {
  TemporaryFolder folder;
  const std::string path = folder.file("private.png");
  { std::ofstream(path) << "old"; }
  // Set explicitly, since the mode of a newly created file depends on the umask.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  const ToolRun run = mapTo(path);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(isPng(testing::readWholeFile(path)));
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600U);
}

TEST(ExploreLimitsTest, AMapIntoANamedPipeReachesItsReader) {
  TemporaryFolder folder;
  const std::string pipe = folder.file("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A second name for the pipe: should the run put a file in its place, the
  // reader is still let go through it.
  const std::string alias = folder.file("alias");
  ASSERT_EQ(link(pipe.c_str(), alias.c_str()), 0);
  std::string read;
  // The reader has to be a thread started before the run: opening a named pipe for reading blocks
  // until a writer opens it, and the other way round.
  std::thread reader([&] { read = testing::readWholeFile(pipe); });
  const ToolRun run = mapTo(pipe);
  // If the run never opened the pipe, the reader is still blocked; opening and closing a writing
  // end gives it an end of file, so that join returns. With O_NONBLOCK the open fails instead of
  // hanging when the reader has already finished, hence a negative result is no error.
  const int writer = open(alias.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) close(writer);
  reader.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(isPng(read));
  struct stat after {};
  // lstat looks at the name itself and would not follow a link put in the pipe's place.
  ASSERT_EQ(lstat(pipe.c_str(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

TEST(ExploreLimitsTest, AFolderNamedAsAPictureIsRefusedBeforeTheSweep) {
  TemporaryFolder folder;
  const std::string path = folder.file("d.png");
  std::filesystem::create_directory(path);
  for (const char* option : {"--map", "--plot"}) {
    std::vector<std::string> arguments = kMapGrid;
    // A plot draws chosen throws, so it is given the best one of the grid; the map draws the grid
    // itself.
    if (std::string(option) == "--plot") arguments.insert(arguments.end(), {"--best", "1"});
    arguments.insert(arguments.end(), {option, path});
    const ToolRun run = explore(arguments);
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err, "boomerang-explore: cannot write " + path + ": Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_directory(path));
  }
}

#endif

}  // namespace
}  // namespace boomerang
