// The ordered parallel sweep. Workers claim chunks from one counter and fill
// the window's slot for each; the calling thread takes the slots back in
// order. A chunk costs each side a few atomic operations: a worker wakes the
// calling thread only when that thread waits for the very chunk it filled,
// and the calling thread wakes workers only when some wait for a free slot
// (the window is full, as when the output is slow).
#include "tools/explore/Sweep.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "tools/explore/Interrupt.h"

namespace boomerang {

namespace {

// Large enough that the lanes kernel keeps its lanes full: it flies a chunk's
// throws side by side, and lanes stand idle while a chunk's last throws
// finish (64 throws cost 18% more than one long batch, 1024 about 1%).
constexpr std::uint64_t kLargestChunk = 1024;
constexpr std::uint64_t kChunksPerThread = 4;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr std::uint64_t kNoChunk = std::numeric_limits<std::uint64_t>::max();

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// One place in the window. Chunk c goes into slot c % slots, as that slot's
// generation c / slots; `state` is 2 * generation while the slot waits for
// its chunk, and 2 * generation + 1 once the chunk is in it.
struct Slot {
  std::atomic<std::uint64_t> state{0};
  SweepChunk chunk;
  std::atomic<int> waiters{0};  // workers asleep until the slot is free for their chunk
  std::condition_variable freed;
};

class OrderedSweep {
 public:
  OrderedSweep(const Grid& grid, const SweepSettings& settings)
      : grid_(grid),
        settings_(settings),
        first_(std::min(settings.first, grid.size())),
        total_(std::min(settings.count.value_or(grid.size()), grid.size() - first_)),
        threads_(sweepThreads(settings.jobs)) {
    const auto threads = static_cast<std::uint64_t>(threads_);
    // Small chunks for small grids, so that every thread has work.
    chunkSize_ = std::clamp<std::uint64_t>(total_ / (threads * 16), 1, kLargestChunk);
    chunks_ = total_ / chunkSize_ + (total_ % chunkSize_ != 0 ? 1 : 0);
    slotCount_ = threads * kChunksPerThread;
    batch_ = threads;
    slots_ = std::make_unique<Slot[]>(slotCount_);
  }

  SweepEnd run(const std::function<bool(const SweepChunk&)>& take,
               const std::function<void(std::uint64_t)>& progress) {
    // One job flies on the calling thread, with nothing to hand over.
    const auto wanted =
        threads_ == 1 ? 0 : static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(threads_), chunks_));
    std::string why;
    std::vector<std::thread> workers = startThreads(wanted, [this] { work(); }, why);
    if (static_cast<int>(workers.size()) < wanted && settings_.notice) {
      settings_.notice(workers.empty() ? "cannot start a thread (" + why + "); flying on the main thread alone"
                                       : "could start only " + std::to_string(workers.size()) + " of " +
                                             std::to_string(wanted) + " threads (" + why + "); flying on " +
                                             std::to_string(workers.size()));
    }
    // The workers are stopped and joined however the taking ends, an
    // exception from `take` (memory running out) included.
    struct Joiner {
      OrderedSweep& sweep;
      std::vector<std::thread>& workers;
      ~Joiner() {
        sweep.stop();
        for (std::thread& worker : workers) worker.join();
      }
    } joiner{*this, workers};
    return workers.empty() ? runAlone(take, progress) : takeInOrder(take, progress);
  }

 private:
  Slot& slotOf(std::uint64_t c) const { return slots_[c % slotCount_]; }
  std::uint64_t waiting(std::uint64_t c) const { return 2 * (c / slotCount_); }
  std::uint64_t filled(std::uint64_t c) const { return waiting(c) + 1; }

  SweepEnd takeInOrder(const std::function<bool(const SweepChunk&)>& take,
                       const std::function<void(std::uint64_t)>& progress) {
    for (std::uint64_t c = 0; c < chunks_; ++c) {
      Slot& slot = slotOf(c);
      while (slot.state.load(std::memory_order_acquire) != filled(c)) {
        if (stopSignal() != 0) return SweepEnd::Interrupted;
        // Chunks are filled about in the order they are claimed: sleeping
        // until one a few chunks on is filled takes those before it in one
        // wake-up, not one each.
        std::uint64_t awaited = std::min(chunks_ - 1, c + batch_);
        if (isFilled(awaited)) awaited = c;
        {
          std::unique_lock lock(mutex_);
          writerWaitsFor_.store(awaited);  // before the look at the slot; the worker looks the other way round
          if (!isFilled(awaited)) chunkFilled_.wait_for(lock, kProgressInterval);
          writerWaitsFor_.store(kNoChunk);
        }
        progress(std::min(total_, c * chunkSize_));
      }
      if (!slot.chunk.complete) return incompleteEnd();
      if (stopSignal() != 0) return SweepEnd::Interrupted;
      if (!take(slot.chunk)) return SweepEnd::Stopped;
      // The slot is free for the chunk one window later.
      slot.state.store(waiting(c + slotCount_));
      if (slot.waiters.load() != 0) {
        { const std::lock_guard lock(mutex_); }  // the worker is asleep, or sees the free slot
        slot.freed.notify_all();
      }
      progress(std::min(total_, (c + 1) * chunkSize_));
    }
    return SweepEnd::Finished;
  }

  bool isFilled(std::uint64_t c) const { return slotOf(c).state.load() == filled(c); }

  // With no worker thread (one job, or none could start), the calling
  // thread flies each chunk itself.
  SweepEnd runAlone(const std::function<bool(const SweepChunk&)>& take,
                    const std::function<void(std::uint64_t)>& progress) {
    Slot& slot = slots_[0];
    for (std::uint64_t c = 0; c < chunks_; ++c) {
      fly(c, slot.chunk);
      if (!slot.chunk.complete) return incompleteEnd();
      if (stopSignal() != 0) return SweepEnd::Interrupted;
      if (!take(slot.chunk)) return SweepEnd::Stopped;
      progress(std::min(total_, (c + 1) * chunkSize_));
    }
    return SweepEnd::Finished;
  }

  // Why a chunk came back cut short.
  SweepEnd incompleteEnd() const {
    return outOfMemory_.load() && stopSignal() == 0 ? SweepEnd::OutOfMemory : SweepEnd::Interrupted;
  }

  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_.store(true);
    }
    for (std::uint64_t i = 0; i < slotCount_; ++i) slots_[i].freed.notify_all();
  }

  void work() {
    while (!stopping_.load(std::memory_order_relaxed)) {
      const std::uint64_t c = next_.fetch_add(1, std::memory_order_relaxed);
      if (c >= chunks_) return;
      Slot& slot = slotOf(c);
      if (slot.state.load(std::memory_order_acquire) != waiting(c) && !waitForSlot(c)) return;
      fly(c, slot.chunk);
      slot.state.store(filled(c));  // before the look at the writer, which it does the other way round
      if (writerWaitsFor_.load() == c) {
        { const std::lock_guard lock(mutex_); }  // the writer is asleep, or sees the filled slot
        chunkFilled_.notify_one();
      }
    }
  }

  // Until the chunk a window earlier has been taken; false when the sweep stops first.
  bool waitForSlot(std::uint64_t c) {
    Slot& slot = slotOf(c);
    std::unique_lock lock(mutex_);
    slot.waiters.fetch_add(1);  // before the look at the slot; the writer looks the other way round
    while (slot.state.load() != waiting(c) && !stopping_.load()) slot.freed.wait(lock);
    slot.waiters.fetch_sub(1);
    return !stopping_.load();
  }

  // A chunk that memory runs out for comes back incomplete.
  void fly(std::uint64_t c, SweepChunk& chunk) {
    chunk.first = first_ + c * chunkSize_;
    chunk.rows.clear();
    chunk.summaries.clear();
    chunk.throws = 0;
    chunk.complete = false;
    const std::uint64_t end = std::min(first_ + total_, chunk.first + chunkSize_);
    try {
      chunk.summaries.reserve(end - chunk.first);
      chunk.complete = settings_.kernel(grid_, chunk.first, end, settings_, chunk);
      chunk.throws = chunk.summaries.size();
      if (chunk.complete && settings_.ready) settings_.ready(grid_, chunk);
    } catch (const std::bad_alloc&) {
      outOfMemory_.store(true);
    }
  }

  const Grid& grid_;
  const SweepSettings& settings_;
  const std::uint64_t first_;
  const std::uint64_t total_;
  const int threads_;
  std::uint64_t chunkSize_ = 1;
  std::uint64_t chunks_ = 0;
  std::uint64_t slotCount_ = 1;
  std::uint64_t batch_ = 1;  // how many chunks on the calling thread sleeps for
  std::unique_ptr<Slot[]> slots_;

  std::atomic<std::uint64_t> next_{0};                 // the next chunk to claim
  std::atomic<std::uint64_t> writerWaitsFor_{kNoChunk};  // the chunk the calling thread sleeps for
  std::atomic<bool> stopping_{false};
  std::atomic<bool> outOfMemory_{false};
  std::mutex mutex_;
  std::condition_variable chunkFilled_;
};

}  // namespace

bool flyChunkOneByOne(const Grid& grid, std::uint64_t first, std::uint64_t end, const SweepSettings& /*settings*/,
                      SweepChunk& chunk) {
  for (std::uint64_t i = first; i < end; ++i) {
    if (stopSignal() != 0) return false;
    chunk.summaries.push_back(flyThrow(grid.at(i), PlotMode::Perspective));
  }
  return true;
}

int sweepThreads(int jobs) { return std::clamp(jobs, 1, usableCores()); }

std::vector<std::thread> startThreads(int count, const std::function<void()>& work, std::string& why) {
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    try {
      threads.emplace_back([work, flag = threadStopFlag()] {
        const StopScope scope(flag);
        work();
      });
    } catch (const std::system_error& e) {
      why = std::strerror(e.code().value());
      break;
    } catch (const std::bad_alloc&) {
      why = std::strerror(ENOMEM);
      break;
    }
  }
  return threads;
}

SweepEnd sweepGrid(const Grid& grid, const SweepSettings& settings,
                   const std::function<bool(const SweepChunk&)>& take,
                   const std::function<void(std::uint64_t)>& progress) {
  if (grid.size() == 0) return SweepEnd::Finished;
  OrderedSweep sweep(grid, settings);
  return sweep.run(take, progress);
}

}  // namespace boomerang
