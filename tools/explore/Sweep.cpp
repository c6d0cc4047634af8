// The ordered parallel sweep: workers claim chunks no farther ahead than the
// window allows; the calling thread takes them back in order.
#include "tools/explore/Sweep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/explore/Interrupt.h"

namespace boomerang {

namespace {

constexpr std::uint64_t kLargestChunk = 64;
constexpr std::uint64_t kChunksPerJob = 4;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

class OrderedSweep {
 public:
  OrderedSweep(const Grid& grid, const SweepSettings& settings)
      : grid_(grid),
        settings_(settings),
        first_(std::min(settings.first, grid.size())),
        total_(std::min(settings.count.value_or(grid.size()), grid.size() - first_)) {
    const auto jobs = static_cast<std::uint64_t>(std::max(1, settings.jobs));
    // Small chunks for small grids, so that every thread has work.
    chunkSize_ = std::clamp<std::uint64_t>(total_ / (jobs * 16), 1, kLargestChunk);
    chunks_ = (total_ + chunkSize_ - 1) / chunkSize_;
    slots_.resize(jobs * kChunksPerJob);
  }

  SweepEnd run(const std::function<bool(const SweepChunk&)>& take,
               const std::function<void(std::uint64_t)>& progress) {
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, settings_.jobs); ++i) workers.emplace_back([this] { work(); });
    SweepEnd end = SweepEnd::Finished;
    for (std::uint64_t c = 0; c < chunks_ && end == SweepEnd::Finished; ++c) {
      std::optional<SweepChunk> chunk;
      {
        std::unique_lock lock(mutex_);
        std::optional<SweepChunk>& slot = slots_[c % slots_.size()];
        while (!slot && stopSignal() == 0) {
          chunkDone_.wait_for(lock, kProgressInterval);
          lock.unlock();
          progress(std::min(total_, c * chunkSize_));
          lock.lock();
        }
        chunk.swap(slot);
        ++taken_;
      }
      windowMoved_.notify_all();
      if (stopSignal() != 0 || !chunk || !chunk->complete) {
        end = SweepEnd::Interrupted;
      } else if (!take(*chunk)) {
        end = SweepEnd::Stopped;
      } else {
        progress(std::min(total_, (c + 1) * chunkSize_));
      }
    }
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    windowMoved_.notify_all();
    for (std::thread& worker : workers) worker.join();
    return end;
  }

 private:
  void work() {
    for (;;) {
      std::uint64_t c = 0;
      {
        std::unique_lock lock(mutex_);
        windowMoved_.wait(lock, [&] { return stopping_ || next_ >= chunks_ || next_ < taken_ + slots_.size(); });
        if (stopping_ || next_ >= chunks_) return;
        c = next_++;
      }
      SweepChunk chunk = fly(c);
      {
        std::lock_guard lock(mutex_);
        slots_[c % slots_.size()] = std::move(chunk);
      }
      chunkDone_.notify_one();
    }
  }

  SweepChunk fly(std::uint64_t c) const {
    SweepChunk chunk;
    chunk.first = first_ + c * chunkSize_;
    const std::uint64_t end = std::min(first_ + total_, chunk.first + chunkSize_);
    chunk.summaries.reserve(end - chunk.first);
    for (std::uint64_t i = chunk.first; i < end; ++i) {
      if (stopSignal() != 0) return chunk;
      const FlightParameters parameters = grid_.at(i);
      ThrowSummary summary = flyThrow(parameters, PlotMode::Perspective);
      if (settings_.rows) appendRow(chunk.rows, *settings_.rows, launchTexts(parameters), summary);
      if (settings_.keepSummaries) chunk.summaries.push_back(std::move(summary));
    }
    chunk.complete = true;
    return chunk;
  }

  const Grid& grid_;
  const SweepSettings& settings_;
  const std::uint64_t first_;
  const std::uint64_t total_;
  std::uint64_t chunkSize_ = 1;
  std::uint64_t chunks_ = 0;

  std::mutex mutex_;
  std::condition_variable chunkDone_;    // a worker filled a slot
  std::condition_variable windowMoved_;  // a slot was taken, or the sweep stops
  std::vector<std::optional<SweepChunk>> slots_;
  std::uint64_t next_ = 0;   // the next chunk to claim
  std::uint64_t taken_ = 0;  // chunks taken back in order
  bool stopping_ = false;
};

}  // namespace

SweepEnd sweepGrid(const Grid& grid, const SweepSettings& settings,
                   const std::function<bool(const SweepChunk&)>& take,
                   const std::function<void(std::uint64_t)>& progress) {
  OrderedSweep sweep(grid, settings);
  return sweep.run(take, progress);
}

}  // namespace boomerang
