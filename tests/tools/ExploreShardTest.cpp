// Grids flown in slices and put back together: the slices of --shard, the
// rows read back by --from and everything drawn or ranked from them, against
// the same grid flown in one run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "flight/ThrowSummary.h"
#include "support/WholeFile.h"
#include "tools/ToolRun.h"
#include "tools/explore/ExploreOptions.h"
#include "tools/explore/RowReader.h"
#include "tools/explore/ThrowRow.h"

namespace boomerang {
namespace {

using ::testing::HasSubstr;
using testing::runTool;
using testing::splitText;
using testing::TemporaryFolder;
using testing::ToolRun;

// Velocity 0 fails at once; the rest land, some coming back.
const std::vector<std::string> kGrid = {"--velocity", "0:40:5", "--aim", "0:45:15", "--tilt", "5:15:10"};

// The grid arrives by value, so the extra options go onto a copy and kGrid stays the same for the
// next run. Options follow the grid on the command line.
ToolRun explore(std::vector<std::string> arguments, const std::vector<std::string>& more = {}) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return runTool(BOOMERANG_EXPLORE, arguments);
}

// The reference that the sliced runs are compared with: kGrid flown in one process with the same
// extra options. A failed run is recorded with its stderr but does not stop the test, so the
// comparison after it may fail as well.
std::string wholeRun(const std::vector<std::string>& more = {}) {
  const ToolRun run = explore(kGrid, more);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// child process opens the file. Binary mode keeps line ends as given, which the carriage return
// and cut short cases rely on.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A shard's CSV without its shard line and header.
std::string withoutHeader(const std::string& csv) {
  // The first newline ends the shard line and the second ends the header. In "s\nh\nr\n" they are
  // at 1 and 3, so the text from 4 on, "r\n", is returned. A shard without rows gives an empty
  // string. If a newline is lacking, npos + 1 wraps to 0 and the whole text comes back, which then
  // fails the comparison.
  const std::size_t shardLine = csv.find('\n');
  return csv.substr(csv.find('\n', shardLine + 1) + 1);
}

// The shards' outputs, each checked to be whole.
std::vector<std::string> shards(std::uint64_t count, const std::vector<std::string>& more = {}) {
  std::vector<std::string> outputs;
  // Shards are numbered from 1 as on the command line, while the returned vector counts from 0:
  // shard k is outputs[k - 1].
  for (std::uint64_t k = 1; k <= count; ++k) {
    const ToolRun run = explore(kGrid, [&] {
      std::vector<std::string> options = {"--shard", std::to_string(k) + "/" + std::to_string(count)};
      options.insert(options.end(), more.begin(), more.end());
      return options;
    }());
    EXPECT_EQ(run.status, 0) << run.err;
    outputs.push_back(run.out);
  }
  return outputs;
}

TEST(ShardSlice, SlicesCoverTheGridInOrderWithSizesWithinOne) {
  // One below the largest 64-bit value, so that arithmetic such as size times k would overflow
  // already at k = 2. The slices must come out right at this size too.
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max() - 1;
  // The cases take in an empty grid, more shards than throws (5 in 7 leaves two slices empty), an
  // exact division, and remainders: 10 in 3 needs one slice of 4 and two of 3, 631 in 7 one of 91
  // and six of 90.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> cases = {
      {0, 1}, {0, 3}, {1, 1}, {5, 7}, {10, 3}, {36, 36}, {631, 7}, {kHuge, 1'000'000'000}, {kHuge, 3}};
  for (const auto& [size, count] : cases) {
    // smallest starts at the top and largest at 0, so the first slice sets both. As count is at
    // least 1, that happens in every case, and the unsigned difference checked below cannot wrap.
    std::uint64_t next = 0, smallest = kHuge, largest = 0;
    // Only the first 20 shards are walked, since a billion would take too long. Each must begin
    // where the one before ended, which rules out both gaps and overlaps.
    for (std::uint64_t k = 1; k <= count && k <= 20; ++k) {
      const GridSlice slice = shardSlice(size, Shard{k, count});
      EXPECT_EQ(slice.first, next) << size << " in " << count << ", shard " << k;
      next = slice.first + slice.count;
      smallest = std::min(smallest, slice.count);
      largest = std::max(largest, slice.count);
    }
    // The last shard is asked for directly, so the end of the grid is checked even when the walk
    // stopped at 20. It must end exactly at size.
    const GridSlice last = shardSlice(size, Shard{count, count});
    EXPECT_EQ(last.first + last.count, size) << size << " in " << count;
    EXPECT_LE(largest - smallest, 1U) << size << " in " << count;
  }
}

TEST(ExploreShards, PutTogetherInOrderTheyAreTheWholeRunByteForByte) {
  const std::string whole = wholeRun();
  const std::string wholeJson = wholeRun({"--json"});
  // 36 throws: one shard, uneven slices, one throw each, and more shards than throws.
  for (const std::uint64_t count : {1, 5, 36, 40}) {
    // The whole run has no shard line, so the expected text starts with its header alone, and the
    // rows of each shard are added with their own two opening lines taken off.
    std::string joined = testing::splitText(whole, '\n').front() + "\n";
    std::string joinedJson;
    // The number of threads changes with the number of shards (5 % 4 + 1 = 2, 36 % 4 + 1 = 1), so
    // the comparison also covers output from more than one thread.
    const std::vector<std::string> csv = shards(count, {"--jobs", std::to_string(count % 4 + 1)});
    // The JSON outputs are joined as they are, with nothing taken off: for them to equal the whole
    // run, a shard may add no line of its own there.
    const std::vector<std::string> json = shards(count, {"--json"});
    for (std::size_t k = 0; k < csv.size(); ++k) {
      const std::string shardLine = "# boomerang-explore grid=";
      EXPECT_EQ(csv[k].substr(0, shardLine.size()), shardLine) << "every shard opens with its shard line";
      EXPECT_THAT(csv[k], HasSubstr(" shard=" + std::to_string(k + 1) + "/" + std::to_string(count) + " rows="));
      EXPECT_EQ(csv[k].substr(csv[k].find('\n') + 1, kCsvHeader.size()), kCsvHeader) << "and then the header";
      joined += withoutHeader(csv[k]);
      joinedJson += json[k];
    }
    EXPECT_EQ(joined, whole) << count << " shards";
    EXPECT_EQ(joinedJson, wholeJson) << count << " shards";
  }
}

// Flies kGrid in four shards before each test and keeps them in merged.csv, shard lines and
// repeated headers included. The reader therefore has to pass over such lines in the middle of its
// input, not only at the top.
class ExploreFrom : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> parts = shards(4);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      writeFile(folder.file("shard-" + std::to_string(k + 1) + ".csv"), parts[k]);
      merged += parts[k];  // each with its header
    }
    writeFile(folder.file("merged.csv"), merged);
  }
  // Takes the same options that wholeRun takes, so a test can hand one list to both and compare
  // what they print.
  ToolRun fromMerged(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--from", folder.file("merged.csv")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runTool(BOOMERANG_EXPLORE, arguments);
  }
  TemporaryFolder folder;
  std::string merged;
};

TEST_F(ExploreFrom, RanksRefinesAndReprintsAsTheWholeRun) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--json"},
      {"--best", "5"},
      {"--best", "40"},
      {"--best", "3", "--refine"},
      {"--refine", "--json"},
      {"--best", "4", "--metric", "maxHeight"},
      {"--best", "2", "--refine", "--metric", "flightTime"},
      {"--best", "2", "--link", "https://example.org/boomerang/"}};
  // The reference is flown anew for each list of options. Ranking, refining and reprinting have
  // only the figures printed in the CSV to start from, so equal output shows that a direct run
  // gets no different result from figures the rows do not carry.
  for (const std::vector<std::string>& options : cases) {
    const ToolRun run = fromMerged(options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, wholeRun(options)) << ::testing::PrintToString(options);
  }
}

TEST_F(ExploreFrom, ReadsStandardInput) {
  // Runs the child directly instead of through runTool, because standard input has to be set to
  // the merged file; "-" as the name makes the explorer read from there.
  testing::ChildSetup setup;
  setup.stdinPath = folder.file("merged.csv");
  setup.stdoutPath = folder.file("out");
  setup.stderrPath = folder.file("err");
  const ToolRun run = testing::runChild(BOOMERANG_EXPLORE, {"--from", "-", "--best", "5"}, setup);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, wholeRun({"--best", "5"}));
}

#ifdef BOOMERANG_HAVE_CAIRO
TEST_F(ExploreFrom, DrawsTheWholeRunsMapAndPlotWhateverTheOrderOfTheShards) {
  // A map needs two values that vary: aim and tilt at one velocity.
  const std::vector<std::string> grid = {"--velocity", "30", "--aim", "0:45:5", "--tilt", "0:20:4"};
  std::vector<std::string> parts;
  for (int k = 1; k <= 3; ++k) {
    std::vector<std::string> arguments = grid;
    arguments.insert(arguments.end(), {"--shard", std::to_string(k) + "/3"});
    parts.push_back(runTool(BOOMERANG_EXPLORE, arguments).out);
  }
  // Shards 3, 2, 1: the rows come in another order than the grid's, and a picture drawn in the
  // order of arrival could differ.
  writeFile(folder.file("backwards.csv"), parts[2] + parts[1] + parts[0]);
  for (const std::string picture : {"map.png", "map.svg"}) {
    std::vector<std::string> whole = grid;
    whole.insert(whole.end(), {"--map", folder.file("whole-" + picture), "--metric", "maxHeight"});
    // Fatal, because without the reference picture there is nothing to compare with.
    ASSERT_EQ(runTool(BOOMERANG_EXPLORE, whole).status, 0);
    const ToolRun read = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("backwards.csv"), "--map",
                                                     folder.file(picture), "--metric", "maxHeight"});
    ASSERT_EQ(read.status, 0) << read.err;
    // Pictures are compared byte for byte. The two runs write to different names and only one has
    // an input file, so neither fact may leave a trace in the picture.
    EXPECT_EQ(testing::readWholeFile(folder.file(picture)), testing::readWholeFile(folder.file("whole-" + picture)));
  }
  std::vector<std::string> whole = grid;
  whole.insert(whole.end(), {"--best", "3", "--refine", "--plot", folder.file("whole.svg")});
  const ToolRun wholePlot = runTool(BOOMERANG_EXPLORE, whole);
  const ToolRun readPlot = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("backwards.csv"), "--best", "3",
                                                       "--refine", "--plot", folder.file("plot.svg")});
  ASSERT_EQ(readPlot.status, 0) << readPlot.err;
  EXPECT_EQ(readPlot.out, wholePlot.out);
  EXPECT_EQ(testing::readWholeFile(folder.file("plot.svg")), testing::readWholeFile(folder.file("whole.svg")));
}
#endif

TEST_F(ExploreFrom, RefusesWhatIsNotTheExplorersCsvNamingTheLine) {
  const std::string header = kCsvHeader;
  std::string row;  // a throw that lands and comes back
  for (const std::string& line : testing::splitText(merged, '\n')) {
    // Keeps the first landed row whose last field, returnTime, is filled in: a row ending in a
    // comma has that field empty. The search for ",landed," comes before back(), which must not be
    // called on an empty line.
    if (row.empty() && line.find(",landed,") != std::string::npos && line.back() != ',') row = line;
  }
  ASSERT_FALSE(row.empty());
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "it is empty"},
      {row + "\n", "line 1 is not the explorer's CSV header"},
      {wholeRun({"--json"}), "line 1 is not the explorer's CSV header"},
      {header + row + "\n" + row, "line 3 is cut short"},
      {header + row + "\r\n", "line 2 ends in a carriage return"},
      {header + header + "1,2,3\n", "line 3: the row has 3 fields, a row has 17"},
      {header + "60" + row.substr(row.find(',')) + "\n", "line 2: the velocity \"60\" is not"},
      {header + row.substr(0, row.size() - 1) + "x\n", "line 2: the returnTime"},
      {header + std::string(5000, '7') + "\n", "line 2 is longer than any row"},
      // Launch values as no run of the explorer writes them.
      {header + "+2e1" + row.substr(row.find(',')) + "\n", "line 2: the velocity \"+2e1\" is not written as the explorer writes it"},
      {header + "020" + row.substr(row.find(',')) + "\n", "line 2: the velocity \"020\" is not written as"},
      {header + row + "\n" + row.substr(0, row.find(',')) + ",-0" + row.substr(row.find(',', row.find(',') + 1)) + "\n",
       "line 3: the aim \"-0\" is not written as the explorer writes it (0)"},
      {header + row.substr(0, row.find(',')) + ",1e-50" + row.substr(row.find(',', row.find(',') + 1)) + "\n",
       "line 2: the aim \"1e-50\" is not written as the explorer writes it (0)"},
  };
  for (const Case& c : cases) {
    writeFile(folder.file("bad.csv"), c.text);
    const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("bad.csv"), "--best", "2"});
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_THAT(run.err, HasSubstr(c.message));
    // One newline in stderr means one message, complete and on a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
  const ToolRun missing = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("none.csv")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("cannot open"));
}

// The shards' outputs of kGrid in N, as files shard-K.csv of `folder`.
std::vector<std::string> shardFiles(const TemporaryFolder& folder, std::uint64_t count) {
  std::vector<std::string> files;
  const std::vector<std::string> outputs = shards(count);
  // Files are named from 1 but held from 0: files[2] is shard-3.csv.
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    files.push_back(folder.file("shard-" + std::to_string(k + 1) + ".csv"));
    writeFile(files.back(), outputs[k]);
  }
  return files;
}

// The order holds shard numbers counted from 1, hence k - 1; a 0 would index outside the vector. A
// number may be left out or given twice, which is how the tests make incomplete and repeated
// inputs.
std::string joined(const std::vector<std::string>& files, const std::vector<std::size_t>& order) {
  std::string text;
  for (const std::size_t k : order) text += testing::readWholeFile(files[k - 1]);
  return text;
}

// Runs through /bin/sh, for pipelines and other programs; `script` sees the
// explorer as $E and the folder as $D.
ToolRun shell(const TemporaryFolder& folder, const std::string& script) {
  testing::ChildSetup setup;
  setup.stdoutPath = folder.file("sh.out");
  setup.stderrPath = folder.file("sh.err");
  // LC_ALL=C fixes the order in which * expands and the language of messages. HOME points into the
  // folder, so what a program such as GNU parallel keeps in the home directory lands there.
  setup.set = {{"LC_ALL", "C"}, {"E", BOOMERANG_EXPLORE}, {"D", folder.path()}, {"HOME", folder.path()}};
  return testing::runChild("/bin/sh", {"-c", script}, setup);
}

TEST(ExploreShardSet, EveryShardOnceInAnyOrderIsTheWholeRun) {
  const TemporaryFolder folder;
  const std::vector<std::string> files = shardFiles(folder, 12);
  // In order, backwards, and as a shell's * sorts shard-1 .. shard-12.
  const std::vector<std::vector<std::size_t>> orders = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
      {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}};
  // Twelve shards, because the order by name differs from the order by number only from ten on:
  // shard-10 sorts before shard-2.
  for (const std::vector<std::size_t>& order : orders) {
    writeFile(folder.file("all.csv"), joined(files, order));
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--json"}, {"--best", "5", "--metric", "flightTime"}, {"--refine"}}) {
      std::vector<std::string> arguments = {"--from", folder.file("all.csv")};
      arguments.insert(arguments.end(), options.begin(), options.end());
      const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments);
      EXPECT_EQ(run.status, 0) << run.err;
      // A full set is read without a word on stderr, whatever its order.
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, wholeRun(options)) << ::testing::PrintToString(options) << " in the order "
                                            << ::testing::PrintToString(order);
    }
  }
  // Through a pipe, read once: the same rows in the grid's order.
  const ToolRun piped = shell(folder, "cat \"$D\"/shard-*.csv | \"$E\" --from -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, wholeRun());
}

TEST(ExploreShardSet, AMissingRepeatedOrCutShortShardIsRefusedInOneLineNamingIt) {
  const TemporaryFolder folder;
  const std::vector<std::string> files = shardFiles(folder, 7);
  const std::string sixth = testing::readWholeFile(files[5]);
  // The text ends in a newline, so the search starts one character before it and finds the end of
  // the last row but one. For "a\nb\n" it starts at 2, finds 1 and keeps "a\n".
  const std::string sixthShort = sixth.substr(0, sixth.rfind('\n', sixth.size() - 2) + 1);  // its last row gone
  // Also a shard 3/7, but of a grid given by velocity alone, so its number fits the gap after
  // shards 1 and 2 and only the grid tells it apart.
  const std::string other = runTool(BOOMERANG_EXPLORE, {"--velocity", "0:40:5", "--shard", "3/7"}).out;
  const std::string all = joined(files, {1, 2, 3, 4, 5, 6, 7});
  // Index 2, as the shard line and the header come first.
  const std::string firstRow = splitText(testing::readWholeFile(files[0]), '\n')[2];
  struct Case {
    std::string text;
    std::string message;
    // Plain rows are printed as they come, up to a line that is not one.
    bool beforeAnyRow = true;
  };
  const std::vector<Case> cases = {
      {joined(files, {1, 2, 4, 5, 6, 7}), "shard 3/7 is missing (grid="},
      {joined(files, {7, 5, 4, 3, 1}), "shards 2/7 and 6/7 are missing"},
      {joined(files, {1}), "shards 2/7, 3/7, 4/7, 5/7 and 2 more are missing"},
      {joined(files, {1, 2, 3, 4, 4, 5, 6, 7}), "shard 4/7 comes a second time (first at line"},
      {joined(files, {1, 2, 3, 4, 5}) + sixthShort + joined(files, {7}), "shard 6/7 (line "},
      {all.substr(0, all.size() - 1), "is cut short: the input ends inside it"},
      {joined(files, {1, 2}) + other, "shard 3/7 is of another grid"},
      {joined(files, {1, 2}) + firstRow + "\n" + joined(files, {3, 4, 5, 6, 7}), "has more rows than the"},
      {kCsvHeader + firstRow + "\n" + all, "line 3: a shard line after rows of no shard", false},
      {"# boomerang-explore grid=0 throws=64 shard=1/7 rows=10\n", "is not a shard line as --shard writes it"},
      {"# a comment\n" + all, "line 1 is not a shard line"},
  };
  for (const Case& c : cases) {
    writeFile(folder.file("given.csv"), c.text);
    // The same input is reprinted, ranked and turned into JSON, since a refusal must not depend on
    // what is to be done with the rows.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--best", "2"}, {"--json"}}) {
      std::vector<std::string> arguments = {"--from", folder.file("given.csv")};
      arguments.insert(arguments.end(), options.begin(), options.end());
      const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments);
      EXPECT_EQ(run.status, 2) << c.message;
      EXPECT_THAT(run.err, HasSubstr(c.message));
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      if (c.beforeAnyRow) {
        EXPECT_EQ(run.out, "") << c.message << ": refused before any row";
      }
    }
  }
  // After the loop given.csv still holds the last case, the one that opens with a comment, so this
  // line depends on the order of the cases.
  EXPECT_EQ(runTool(BOOMERANG_EXPLORE, {"--from", folder.file("given.csv"), "--partial"}).status, 2)
      << "--partial takes no shard line it cannot read";
}

TEST(ExploreShardSet, PartialRanksWhatThereIsAndSaysWhatIsMissing) {
  const TemporaryFolder folder;
  const std::vector<std::string> files = shardFiles(folder, 7);
  const std::string sixth = testing::readWholeFile(files[5]);
  // Shard 3 is left out, shard 7 comes first and shard 6 has lost its last row.
  const std::string given =
      joined(files, {7, 1, 2, 4, 5}) + sixth.substr(0, sixth.rfind('\n', sixth.size() - 2) + 1);
  writeFile(folder.file("given.csv"), given);
  // The same rows without their shard lines, in the grid's order.
  std::string plain = kCsvHeader;
  for (const std::string& part : {joined(files, {1, 2, 4, 5}) + sixth.substr(0, sixth.rfind('\n', sixth.size() - 2) + 1),
                                  joined(files, {7})}) {
    for (const std::string& line : splitText(part, '\n')) {
      // Drops shard lines by their first two characters. The split took the newline off, while
      // kCsvHeader ends in one, so it is put back for the comparison.
      if (line.rfind("# ", 0) != 0 && line + "\n" != kCsvHeader) plain += line + "\n";
    }
  }
  writeFile(folder.file("plain.csv"), plain);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--best", "3"}, {"--best", "2", "--refine", "--metric", "maxHeight"}}) {
    std::vector<std::string> partial = {"--from", folder.file("given.csv"), "--partial"};
    std::vector<std::string> rows = {"--from", folder.file("plain.csv")};
    partial.insert(partial.end(), options.begin(), options.end());
    rows.insert(rows.end(), options.begin(), options.end());
    const ToolRun run = runTool(BOOMERANG_EXPLORE, partial);
    EXPECT_EQ(run.status, 0) << run.err;
    // The grid has 9 x 4 x 2 = 72 throws; in 7 shards that is 10 each with 2 left over, so slices
    // hold 10 or 11 and shard 6 holds 10. The count of 6 shards at the end includes the one cut
    // short.
    EXPECT_EQ(run.err,
              "boomerang-explore: --partial: shard 3/7 is missing; shard 6/7 lacks 1 of its 10 rows; what follows "
              "is from the rest (6 of 7 shards)\n");
    // Ranking the incomplete shards must give what the same rows give as a plain CSV without shard
    // lines.
    EXPECT_EQ(run.out, runTool(BOOMERANG_EXPLORE, rows).out) << ::testing::PrintToString(options);
  }
  const ToolRun alone = runTool(BOOMERANG_EXPLORE, {"--partial", "--best", "2"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_THAT(alone.err, HasSubstr("--partial goes with --from"));
}

TEST(ExploreShardSet, AShardStoppedBySigtermIsCaught) {
  const TemporaryFolder folder;
  // Shard 2 of 2 of a grid of about a million throws on one thread: a few
  // seconds, stopped once its first rows are out.
  const std::string grid = "--velocity 0:50:0.1 --aim 0:45 --tilt 0:45";
  const ToolRun killed = shell(folder,
                               ": > \"$D\"/killed.csv\n"
                               "\"$E\" " + grid + " --shard 2/2 --jobs 1 > \"$D\"/killed.csv & pid=$!\n"
                               "i=0; while [ $(wc -c < \"$D\"/killed.csv) -lt 100000 ] && [ $i -lt 3000 ]; do "
                               "sleep 0.01; i=$((i+1)); done\n"
                               "kill -TERM $pid; wait $pid; echo $?");
  // 143 is 128 + 15, the shell's status for a child ended by SIGTERM. Had the run finished before
  // the signal, wait would give 0 and the test would stop here. The script empties the file first
  // so that wc can open it, and waits for 100000 bytes at most 3000 times 0.01 seconds, about 30
  // seconds of sleeping.
  ASSERT_EQ(killed.out, "143\n") << killed.err;
  const std::string text = testing::readWholeFile(folder.file("killed.csv"));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "whole rows only";
  // All lines less the shard line and the header.
  const std::uint64_t rows = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) - 2;
  const ToolRun run = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("killed.csv"), "--best", "1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The grid has 501 x 46 x 46 = 1060116 throws, so each half holds 530058. How many rows got out
  // differs from run to run, hence the count taken from the file.
  EXPECT_THAT(run.err, HasSubstr("shard 2/2 (line 1) is cut short: " + std::to_string(rows) + " of its 530058 rows"));
  // Its rows are good: --partial ranks them, saying what is missing.
  const ToolRun partial = runTool(BOOMERANG_EXPLORE, {"--from", folder.file("killed.csv"), "--best", "1", "--partial"});
  EXPECT_EQ(partial.status, 0) << partial.err;
  EXPECT_THAT(partial.err, HasSubstr("shard 1/2 is missing; shard 2/2 lacks " + std::to_string(530058 - rows)));
}

TEST(ExploreShardSet, GnuParallelsOutputsPassTheCheck) {
  const TemporaryFolder folder;
  if (shell(folder, "command -v parallel").status != 0) GTEST_SKIP() << "GNU parallel is not installed";
  std::string gridWords;
  for (const std::string& word : kGrid) gridWords += " " + word;
  // -k prints the outputs in the order of the arguments although three jobs run at once, and
  // --will-cite keeps the citation notice away. Each word after ::: takes the place of {}.
  const std::string run = "parallel --will-cite -k -j 3 \"$E\"" + gridWords + " --shard {}/5 ::: ";
  struct Case {
    std::string shards;
    int status;
    std::string message;
  };
  for (const Case& c : {Case{"1 2 3 4 5", 0, ""}, Case{"1 2 4 5", 2, "shard 3/5 is missing"},
                        Case{"1 2 3 3 4 5", 2, "shard 3/5 comes a second time"}}) {
    // The status of a pipeline is that of its last command, so this is the verdict of the explorer
    // reading the shards, not that of parallel.
    const ToolRun merged = shell(folder, run + c.shards + " | \"$E\" --from - --best 4");
    EXPECT_EQ(merged.status, c.status) << c.shards << ": " << merged.err;
    EXPECT_EQ(merged.out, c.status == 0 ? wholeRun({"--best", "4"}) : "") << c.shards;
    if (c.status != 0) {
      EXPECT_THAT(merged.err, HasSubstr(c.message));
    }
  }
  // Each shard into a file of its own, then put together as a batch job would.
  const ToolRun files = shell(folder, "parallel --will-cite -j 4 \"$E\"" + gridWords +
                                          " --shard {}/5 '>' \"$D\"/part-{}.csv ::: 1 2 3 4 5 && "
                                          "cat \"$D\"/part-*.csv | \"$E\" --from -");
  // The quoted > above goes to parallel as a word and takes effect within each job; unquoted, the
  // shell would send all the output to one file. Because of &&, the parts are read only if every
  // job succeeded.
  EXPECT_EQ(files.status, 0) << files.err;
  EXPECT_EQ(files.out, wholeRun());
}

TEST(ExploreShardSet, RefusalsComeBeforeTheFirstRow) {
  const TemporaryFolder folder;
  // Three values vary, the third only from the last rows on: no map, and no row printed.
  const std::string rows = runTool(BOOMERANG_EXPLORE, {"--velocity", "20:30:5", "--aim", "10:20:5", "--tilt",
                                                       "5:10:5"}).out;
  writeFile(folder.file("rows.csv"), rows);
  // One value varies: no map either.
  writeFile(folder.file("one.csv"), runTool(BOOMERANG_EXPLORE, {"--aim", "0:45:5"}).out);
  for (const std::string input : {"rows.csv", "one.csv"}) {
    // Both options ask for rows beside the map, so a refusal that came after reading began to
    // print would show up in stdout.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--rows"}, {"--json"}}) {
      std::vector<std::string> arguments = {"--from", folder.file(input), "--map", folder.file("map.png")};
      arguments.insert(arguments.end(), options.begin(), options.end());
      const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments);
      EXPECT_EQ(run.status, 2) << input;
      EXPECT_THAT(run.err, HasSubstr("--map needs exactly two values that vary"));
      EXPECT_EQ(run.out, "") << input << " " << ::testing::PrintToString(options);
    }
  }
}

TEST(ExploreShardOptions, RefusesWhatDoesNotGoTogether) {
  const TemporaryFolder folder;
  // A header without rows: enough for a file that exists, as these refusals concern the options.
  writeFile(folder.file("rows.csv"), kCsvHeader);
  const std::string rows = folder.file("rows.csv");
  // The last two cases fly 501 x 451 x 46 x 51 = 530081046 throws. At 100000000 for one run that
  // needs 6 shards, and a fifth of it is still about 106 million. 1000000001 is one more than the
  // largest N that the slices above are tried with.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--shard", "0/3"}, "is not K/N"},
      {{"--shard", "4/3"}, "is not K/N"},
      {{"--shard", "3"}, "is not K/N"},
      {{"--shard", "1/1000000001"}, "is not K/N"},
      {{"--shard", "1/2", "--best", "3"}, "--from - --best N"},
      {{"--shard", "1/2", "--refine"}, "--from - --best N"},
      {{"--from", rows, "--velocity", "20:30"}, "does not go with ranges"},
      {{"--from", rows, "--shard", "1/2"}, "do not go together"},
      {{"--from", ""}, "--from: missing value"},
      {{"--velocity", "0:50:0.1", "--aim", "0:45:0.1", "--tilt", "0:45", "--lay-down", "0:50"},
       "fly it in slices with --shard K/N, N at least 6"},
      {{"--velocity", "0:50:0.1", "--aim", "0:45:0.1", "--tilt", "0:45", "--lay-down", "0:50", "--shard", "1/5"},
       "more than the 100000000 of one run; use more shards"},
  };
  for (const auto& [arguments, message] : cases) {
    const ToolRun run = runTool(BOOMERANG_EXPLORE, arguments);
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_THAT(run.err, HasSubstr(message));
  }
}

// Rows read back are the summaries as printed: what ranks and maps them.
TEST(RowReading, ARowReadBackHoldsThePrintedSummaryAndPrintsTheSameLine) {
  std::string text = kCsvHeader;
  std::vector<ThrowSummary> printed;
  for (const double velocity : {0.0, 12.5, 32.0, 47.25}) {
    for (const double aim : {0.0, 15.0, 44.5}) {
      FlightParameters parameters;
      parameters.velocity = Single::fromDouble(velocity);
      parameters.aim = Single::fromDouble(aim);
      const ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective);
      // Keeps the rounded summary, while the row below is written from the unrounded one. The
      // exact comparisons further down therefore hold only if both round in the same way.
      printed.push_back(printedSummary(summary));
      appendRow(text, RowFormat::Csv, launchTexts(parameters), summary);
      // Twelve rows are written, so headers come again after the fifth and the tenth.
      if (printed.size() % 5 == 0) text += kCsvHeader;  // repeated headers are passed over
    }
  }
  RowReader reader(std::string_view(text), "rows");
  std::size_t count = 0;
  const std::vector<std::string> lines = testing::splitText(text, '\n');
  // next() gives nothing both at the end and at a bad row, so the loop alone proves little; the
  // checks of error() and count after it tell the two apart.
  for (std::optional<ReadRow> row; (row = reader.next()); ++count) {
    ASSERT_LT(count, printed.size());
    const ThrowSummary& want = printed[count];
    const ThrowSummary& got = row->summary;
    EXPECT_EQ(summaryRow(RowFormat::Csv, row->launch, got), lines[reader.lineNumber() - 1]);
    EXPECT_EQ(got.outcome, want.outcome);
    EXPECT_EQ(got.fault, want.fault);
    EXPECT_EQ(got.maxHeight, want.maxHeight);
    EXPECT_EQ(got.flightTime, want.flightTime);
    // Whether there is a landing is compared first, then its figures only where there is one; the
    // return is handled likewise.
    EXPECT_EQ(got.landing.has_value(), want.landing.has_value());
    if (got.landing) {
      EXPECT_EQ(got.landing->distance, want.landing->distance);
    }
    EXPECT_EQ(got.closestReturn.has_value(), want.closestReturn.has_value());
    if (got.closestReturn) {
      EXPECT_EQ(got.closestReturn->distance, want.closestReturn->distance);
    }
    // Rounding what is already rounded changes nothing.
    EXPECT_EQ(printedSummary(got).maxHeightTime, got.maxHeightTime);
  }
  EXPECT_EQ(reader.error(), "");
  EXPECT_EQ(count, printed.size());
}

TEST(RowReading, RefusesRowsThatDoNotHoldTogether) {
  FlightParameters parameters;
  const std::string landed = summaryRow(RowFormat::Csv, launchTexts(parameters), flyThrow(parameters, PlotMode::Perspective));
  const std::vector<std::string> fields = testing::splitText(landed, ',');
  // Builds a row that differs from the landed one in a single field, counted from 0, so that each
  // refusal can be put down to that field.
  const auto with = [&](std::size_t field, const std::string& text) {
    std::vector<std::string> changed = fields;
    // A row has 17 fields; the resize makes sure that the last, index 16, can be written to and
    // that the joined line has them all.
    changed.resize(17);
    changed[field] = text;
    std::string line;
    for (std::size_t i = 0; i < changed.size(); ++i) line += (i == 0 ? "" : ",") + changed[i];
    return line;
  };
  // Fields 4 and 5 are outcome and fault, 6 the steps, 8 maxHeight; 11 belongs to the landing and
  // 16 to the return. Several cases hold values that are fine by themselves and are refused only
  // beside the rest of the row, such as a fault on a throw that landed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {with(4, "flew"), "the outcome \"flew\""},
      {with(4, "failed"), "failed without a fault"},
      {with(5, "Overflow"), "has a fault but did not fail"},
      {with(5, "Stack overflow"), "is not one of the flight's faults"},
      {with(6, "-3"), "the steps \"-3\" is not a whole number"},
      {with(8, ""), "has no maxHeight"},
      {with(8, "nan"), "the maxHeight \"nan\" is not a number"},
      {with(11, ""), "some of the figures of its landing"},
      {with(16, ""), "some of the figures of its return"},
      {with(4, "unfinished"), "has a landing but did not land"},
      {with(10, fields[10] + "0"), "is not written as the explorer writes its rows"},
  };
  std::string error;
  // The unchanged row has to be accepted first, otherwise the cases below could be refused for a
  // reason of their common base.
  ASSERT_TRUE(readRow(landed, error)) << error;
  for (const auto& [line, message] : cases) {
    std::string why;
    EXPECT_FALSE(readRow(line, why)) << line;
    EXPECT_THAT(why, HasSubstr(message)) << line;
  }
}

}  // namespace
}  // namespace boomerang
