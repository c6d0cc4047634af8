// Checked writes and the progress bar.
#include "tools/explore/Output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace boomerang {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr int kBarWidth = 30;

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;  // a signal's note; the rest still goes out
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string clock(double seconds) {
  const auto total = static_cast<long>(seconds + 0.5);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

// The columns of the terminal on stderr, 0 when it does not say.
std::size_t terminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

bool RowOutput::write(std::string_view text) {
  if (!error_.empty()) return false;
  errno = 0;
  if (writeAll(STDOUT_FILENO, text)) return true;
  errorNumber_ = errno;
  error_ = errno != 0 ? std::strerror(errno) : "nothing was written";
  return false;
}

ProgressBar::ProgressBar(std::uint64_t total, bool enabled)
    : total_(total), active_(enabled && isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(std::uint64_t done) {
  if (!active_) return;
  const auto now = std::chrono::steady_clock::now();
  if (shown_ && done < total_ && now - lastDrawn_ < kRedrawInterval) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%llu/%llu throws, %.0f throws/s, %s left",
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate,
                rate > 0 ? clock(static_cast<double>(total_ - done) / rate).c_str() : "?");
  std::string text = numbers;
  // The line stays within the terminal's width, short of the last column,
  // or it would wrap and every redraw would leave a line behind: the bar
  // narrows first, then goes, then the figures are cut.
  const std::size_t columns = terminalColumns();
  const std::size_t room = columns == 0 ? text.size() + kBarWidth + 3 : columns - 1;
  const std::size_t barWidth = std::min<std::size_t>(kBarWidth, room > text.size() + 3 ? room - text.size() - 3 : 0);
  if (barWidth >= 10) {
    const std::size_t filled = total_ == 0 ? barWidth : static_cast<std::size_t>(barWidth * done / total_);
    std::string bar = "[";
    bar.append(filled, '#');
    bar.append(barWidth - filled, '.');
    bar.append("] ");
    text.insert(0, bar);
  }
  if (text.size() > room) text.resize(room);
  std::string line = "\r";
  line.append(text);
  line.append("\033[K");
  // The bar is a convenience: a failed write to the terminal is not an error.
  shown_ = writeAll(STDERR_FILENO, line);
}

void ProgressBar::clear() {
  if (shown_) writeAll(STDERR_FILENO, "\r\033[K");
  shown_ = false;
}

}  // namespace boomerang
