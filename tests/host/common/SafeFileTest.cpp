// Safe file writes: a file is replaced whole or not at all, a link is
// followed rather than replaced, a new file gets the usual permissions, and
// the checks before a run find what the write would meet.
#include "host/common/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/WholeFile.h"

namespace boomerang {
namespace {

namespace fs = std::filesystem;

using testing::readWholeFile;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("boomerang-safefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by a run that was killed may already be here; its
    // files would spoil what entries() lists.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sorted, because directory_iterator promises no order.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// The writer puts some text into the file and then returns false. The target must keep its old
// content, and the reason the writer gave must end the error message, after the path.
TEST_F(SafeFileTest, AWriterThatFailsLeavesTheFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "before";
  std::string error;
  const bool written = writeFileSafely(
      target.string(),
      [](std::FILE* file, std::string& why) {
        std::fputs("half of it", file);
        why = "the picture was not ready";
        return false;
      },
      error);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "cannot write " + target.string() + ": the picture was not ready");
  EXPECT_EQ(readWholeFile(target), "before");
  // The target is the only entry left, so a temporary file made in this folder has to be gone
  // again.
  EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(SafeFileTest, ALinkIsFollowedAndKept) {
  const fs::path real = dir_ / "real.txt";
  const fs::path link = dir_ / "link.txt";
  std::ofstream(real) << "old";
  fs::create_symlink(real, link);
  std::string error;
  // The write goes through the link: the link stays a link and the file it points to gets the new
  // text.
  ASSERT_TRUE(writeTextFileSafely(link.string(), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readWholeFile(real), "new");

  // A link to nothing is refused by the write, and the check beforehand must say so as well.
  fs::create_symlink(dir_ / "nowhere.txt", dir_ / "dangling.txt");
  EXPECT_FALSE(writeTextFileSafely((dir_ / "dangling.txt").string(), "new", error));
  EXPECT_NE(whyNotWritable((dir_ / "dangling.txt").string()), 0);
}

TEST_F(SafeFileTest, ANewFileGetsTheUsualPermissions) {
  // With the mask fixed at 022 the usual 0666 becomes 0644, whatever mask the test was started
  // with. The 0600 that mkstemp gives a file would not pass.
  const mode_t mask = umask(022);
  std::string error;
  const bool written = writeTextFileSafely((dir_ / "new.txt").string(), "text", error);
  // The mask belongs to the whole process, so it is put back before the ASSERT, which may leave
  // the test early.
  umask(mask);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(fs::status(dir_ / "new.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// The check returns 0 for a path that can be written, otherwise the errno value that tells why
// not. A file that does not exist yet counts as writable if its folder is.
TEST_F(SafeFileTest, TheCheckFindsWhatTheWriteWouldMeet) {
  std::ofstream(dir_ / "plain") << "x";
  EXPECT_EQ(whyNotWritable((dir_ / "new.txt").string()), 0);
  EXPECT_EQ(whyNotWritable((dir_ / "plain").string()), 0);
  EXPECT_EQ(whyNotWritable("/dev/null"), 0);
  EXPECT_EQ(whyNotWritable(dir_.string()), EISDIR);
  EXPECT_EQ(whyNotWritable((dir_ / "missing/new.txt").string()), ENOENT);
  // Here a plain file stands where the path needs a folder, which is ENOTDIR and not ENOENT.
  EXPECT_EQ(whyNotWritable((dir_ / "plain/new.txt").string()), ENOTDIR);
  EXPECT_EQ(whyNotWritable(""), ENOENT);
  EXPECT_EQ(whyNotWritableFolder(dir_.string()), 0);
  EXPECT_EQ(whyNotWritableFolder((dir_ / "plain").string()), ENOTDIR);
  if (geteuid() != 0) {  // root may write anywhere
    fs::permissions(dir_ / "plain", fs::perms::owner_read);
    EXPECT_EQ(whyNotWritable((dir_ / "plain").string()), EACCES);
    fs::create_directory(dir_ / "locked");
    // Read and execute allow listing and entering the folder, but a new entry needs write
    // permission, so both checks must give EACCES.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(whyNotWritable((dir_ / "locked/new.txt").string()), EACCES);
    EXPECT_EQ(whyNotWritableFolder((dir_ / "locked").string()), EACCES);
    // The checks above are EXPECTs, so this line is reached even if one of them fails, and
    // TearDown finds the folder with its full permissions.
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
  }
  // A bare name is a file in the working folder.
  EXPECT_EQ(whyNotWritable("boomerang-no-such-folder/x"), ENOENT);
}

}  // namespace
}  // namespace boomerang
