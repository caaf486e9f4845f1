#include "engine/parallel_converter.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "runtime/platform.h"
#include "runtime/spare_cores.h"

namespace {

// How often a waiting caller's step runs: often enough that a window answers a click at once.
constexpr std::chrono::milliseconds kWaitStepInterval{10};

// A worker's core, lent while it has nothing to convert and taken back before it converts again.
class LentCore {
 public:
  LentCore() = default;
  ~LentCore() { TakeBack(); }
  LentCore(const LentCore&) = delete;
  LentCore& operator=(const LentCore&) = delete;

  void Lend() {
    if (!lent_) {
      rt::LendCores(1);
      lent_ = true;
    }
  }
  void TakeBack() {
    if (lent_) {
      rt::TakeBackCores(1);
      lent_ = false;
    }
  }

 private:
  bool lent_ = false;
};

}  // namespace

int DefaultWorkers() {
  constexpr int kMostWorkersIn32Bits = 4;
  const int cores = rt::UsableCores();
  return sizeof(void*) < 8 ? std::min(cores, kMostWorkersIn32Bits) : cores;
}

ParallelConverter::ParallelConverter(std::vector<ConversionJob> jobs, int threads)
    : jobs_(std::move(jobs)), finished_(jobs_.size()) {
  if (jobs_.empty()) {
    return;
  }
  // Workers look at how many they are: none goes on before all have started.
  const std::scoped_lock lock(mutex_);
  for (int started = 0; started < threads; ++started) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the workers there are will do; with none, the takers convert
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

ParallelConverter::~ParallelConverter() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  workAvailable_.notify_all();
  workers_.clear();  // joins
}

bool ParallelConverter::MayStartNext() const {
  return nextToStart_ < jobs_.size() &&
         nextToStart_ < nextToTake_ + workers_.size() + kWaitingPictures;
}

void ParallelConverter::Work() {
  LentCore core;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) {
      return;
    }
    if (!urgent_.empty()) {
      auto [ticket, job] = std::move(urgent_.front());
      urgent_.pop_front();
      core.TakeBack();
      lock.unlock();
      Conversion conversion = Convert(job);
      lock.lock();
      urgentFinished_.emplace(ticket, std::move(conversion));
      conversionFinished_.notify_all();
      continue;
    }
    if (MayStartNext()) {
      const std::size_t index = nextToStart_++;
      core.TakeBack();
      lock.unlock();
      Conversion conversion = Convert(jobs_[index]);
      lock.lock();
      finished_[index] = std::move(conversion);
      conversionFinished_.notify_all();
      continue;
    }
    if (nextToStart_ == jobs_.size()) {
      core.Lend();  // nothing left to start: the pictures under way may use this core
    }
    workAvailable_.wait(lock);
  }
}

bool ParallelConverter::WaitFor(std::unique_lock<std::mutex>& lock,
                                const std::function<bool()>& ready, const WaitStep& step) {
  while (!ready()) {
    if (!step) {
      conversionFinished_.wait(lock);
      continue;
    }
    conversionFinished_.wait_for(lock, kWaitStepInterval);
    if (ready()) {
      break;
    }
    lock.unlock();
    const bool keepWaiting = step();
    lock.lock();
    if (!keepWaiting) {
      return false;
    }
  }
  return true;
}

bool ParallelConverter::Take(std::size_t index, Conversion& conversion, const WaitStep& step) {
  std::unique_lock lock(mutex_);
  if (index >= jobs_.size() || index < nextToTake_) {
    return false;
  }
  nextToTake_ = index + 1;
  if (workers_.empty()) {
    // No worker could be started: this thread converts.
    lock.unlock();
    conversion = Convert(jobs_[index]);
    return true;
  }
  // Entries passed over are never taken: the workers go on from this one.
  nextToStart_ = std::max(nextToStart_, index);
  workAvailable_.notify_all();  // the window of entries that may start has moved on
  if (!WaitFor(
          lock, [&] { return finished_[index].has_value(); }, step)) {
    return false;
  }
  conversion = std::move(*finished_[index]);
  finished_[index].reset();
  return true;
}

bool ParallelConverter::ConvertNow(const ConversionJob& job, Conversion& conversion,
                                   const WaitStep& step) {
  if (workers_.empty()) {
    conversion = Convert(job);
    return true;
  }
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++lastUrgent_;
  urgent_.emplace_back(ticket, job);
  workAvailable_.notify_one();
  if (!WaitFor(
          lock, [&] { return urgentFinished_.contains(ticket); }, step)) {
    return false;  // the conversion, once finished, stays unclaimed until the end
  }
  const auto found = urgentFinished_.find(ticket);
  conversion = std::move(found->second);
  urgentFinished_.erase(found);
  return true;
}
