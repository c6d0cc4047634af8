// Temporary file, flush, rename; or in place for what is no regular file.
#include "host/common/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "host/common/TextEscape.h"

namespace boomerang {

namespace {

// Writes go to a sibling temporary file that takes over the target's name on commit, or straight
// into a device or pipe. The order is open(), writes to file(), failed() if one goes wrong, then
// commit() or discard(). An empty temporary_ marks the in-place case, for which sync, rename and
// unlink are skipped. The one-call functions run that same sequence, and the whyNot functions put
// similar questions to the file system without creating anything.
constexpr int kNameAttempts = 100;

// "out.png" gives ".", "/out.png" gives "/" and "a/b.png" gives "a".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool fail(const std::string& path, int reason, std::string& error) {
  error = "cannot write " + shownText(path, kShownPathLength) + ": " + std::strerror(reason);
  return false;
}

// A new file beside `target`, created exclusively, with the permissions that
// `mode` gives (less the umask); -1 with errno set when none can be made.
int createTemporary(const std::string& target, mode_t mode, std::string& temporary) {
  // The temporary file shares the target's folder because rename() cannot cross file systems.
  const std::string stem = folderOf(target) + "/." + baseOf(target) + ".";
  std::random_device seed;
  // The process id fills the upper 32 bits, so two processes that draw the same seed still start
  // differently.
  std::mt19937_64 random(seed() ^ (static_cast<std::uint64_t>(getpid()) << 32));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    temporary = stem;
    for (int i = 0; i < 8; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
    temporary += ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    // Only a name already taken is worth another try; other errors go straight back to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The file that `path` stands for: a symbolic link is followed, so that it is
// the file behind the link that is replaced, not the link. Empty with errno
// set for a dangling link.
std::string resolved(const std::string& path) {
  struct stat link {};
  // A path that does not exist yet comes back unchanged, so that a new file can be made there.
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string target(real);
  std::free(real);
  return target;
}

}  // namespace

bool SafeFileWriter::open(std::string& error) {
  discard();
  failed_ = false;
  reason_ = 0;
  detail_.clear();
  if (path_.empty()) return fail(path_, ENOENT, error);
  struct stat existing {};
  const bool exists = stat(path_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return fail(path_, EISDIR, error);
  int fd = -1;
  // stat() follows links, so a link to a device is also opened in place.
  if (exists && !S_ISREG(existing.st_mode)) {
    fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(path_, errno, error);
  } else {
    // Renaming needs write permission on the folder, not on the file, so without this test a
    // read-only file would be replaced.
    if (exists && access(path_.c_str(), W_OK) != 0) return fail(path_, errno, error);
    target_ = resolved(path_);
    if (target_.empty()) return fail(path_, ENOENT, error);
    // A replaced file of mode 0640 passes on 0640; a new one asks for 0666, which a umask of 022
    // turns into 0644.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    std::string temporary;
    fd = createTemporary(target_, mode, temporary);
    if (fd < 0) return fail(path_, errno, error);
    temporary_ = temporary;
    // The umask applies to a new file only; a replaced file keeps its mode.
    if (exists && fchmod(fd, mode) != 0) {
      // Saved first because close() and unlink() may change errno. The descriptor is closed by
      // hand, since file_ is still null and discard() would not reach it.
      const int reason = errno;
      close(fd);
      discard();
      return fail(path_, reason, error);
    }
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int reason = errno;
    close(fd);
    discard();
    return fail(path_, reason, error);
  }
  return true;
}

void SafeFileWriter::failed(int reason, const std::string& detail) {
  if (failed_) return;
  failed_ = true;
  reason_ = reason;
  detail_ = detail;
}

bool SafeFileWriter::commit(std::string& error) {
  if (file_ == nullptr) return fail(path_, EBADF, error);
  bool ok = !failed_;
  int reason = reason_;
  if (ok && std::fflush(file_) != 0) {
    ok = false;
    reason = errno;
  }
  if (ok && std::ferror(file_) != 0) {
    ok = false;
    // The stream's error flag outlives the errno of the write that set it, so 0 selects the
    // message in words.
    reason = 0;
  }
  // A file system that cannot sync this file (EINVAL) has nothing to lose by it.
  if (ok && !temporary_.empty() && fsync(fileno(file_)) != 0 && errno != EINVAL) {
    ok = false;
    reason = errno;
  }
  // fclose() stands first in the test so that the stream is released even after an earlier
  // failure, whose reason is then kept.
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  file_ = nullptr;
  if (ok && !temporary_.empty() && rename(temporary_.c_str(), target_.c_str()) != 0) {
    ok = false;
    reason = errno;
  }
  if (ok) {
    // The temporary name no longer exists after the rename; forgetting it keeps the destructor
    // from trying to unlink it.
    temporary_.clear();
    return true;
  }
  discard();
  if (reason != 0) return fail(path_, reason, error);
  error = "cannot write " + shownText(path_, kShownPathLength) + ": " + (detail_.empty() ? std::string("write error") : detail_);
  return false;
}

void SafeFileWriter::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool writeFileSafely(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write,
                     std::string& error) {
  SafeFileWriter writer(path);
  if (!writer.open(error)) return false;
  std::string detail;
  // Cleared so that a callback which fails without setting errno is reported by its own words, not
  // by a stale code.
  errno = 0;
  if (!write(writer.file(), detail) || std::ferror(writer.file()) != 0) writer.failed(errno, detail);
  // Called after a failure too, because commit() then cleans up and composes the message.
  return writer.commit(error);
}

// An empty text succeeds: fwrite() returns 0, which equals its size.
bool writeTextFileSafely(const std::string& path, std::string_view text, std::string& error) {
  return writeFileSafely(
      path, [&](std::FILE* file, std::string&) { return std::fwrite(text.data(), 1, text.size(), file) == text.size(); },
      error);
}

int whyNotWritable(const std::string& path) {
  if (path.empty()) return ENOENT;
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    if (access(path.c_str(), W_OK) != 0) return errno;
    if (!S_ISREG(existing.st_mode)) return 0;
  } else if (errno != ENOENT) {
    // A missing file is no obstacle in itself, so ENOENT falls through to the check of its folder.
    return errno;
  }
  const std::string target = resolved(path);
  if (target.empty()) return ENOENT;
  return whyNotWritableFolder(folderOf(target));
}

int whyNotWritableFolder(const std::string& path) {
  struct stat folder {};
  if (stat(path.c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  // Creating an entry in a folder takes search permission as well as write permission.
  if (access(path.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

}  // namespace boomerang
