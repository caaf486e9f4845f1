// Converts a run's entries on worker threads ahead of their turns. The entries are taken back in
// their order, one at a time; a worker starts an entry only while few enough finished ones wait
// for their turn, so memory holds at most one picture per worker plus a fixed few. Workers with
// nothing left to convert lend their cores to the encoders of the pictures still under way.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/conversion.h"

// How many workers a run starts by default: one per usable core, but in a 32-bit process no
// more than four, since every worker may hold a large picture several times over and the
// address space of 2 GiB must hold them all.
int DefaultWorkers();

class ParallelConverter {
 public:
  // Runs while a caller waits for a conversion, every few milliseconds; false gives up waiting.
  using WaitStep = std::function<bool()>;

  // Starts `threads` workers (none for no jobs). When no thread can be started, each conversion
  // is made on the thread that takes it.
  ParallelConverter(std::vector<ConversionJob> jobs, int threads);
  // Starts no further conversion and waits for those under way; their pictures are dropped.
  ~ParallelConverter();
  ParallelConverter(const ParallelConverter&) = delete;
  ParallelConverter& operator=(const ParallelConverter&) = delete;

  // The conversion of the job at `index`; indexes are taken in increasing order, each once.
  // False, `conversion` untouched, when `step` gave up waiting.
  bool Take(std::size_t index, Conversion& conversion, const WaitStep& step);
  // Converts `job` ahead of every other, for a turn at which the early conversion no longer
  // fits; as Take otherwise.
  bool ConvertNow(const ConversionJob& job, Conversion& conversion, const WaitStep& step);

 private:
  // Finished pictures that may wait for their turn beyond one per worker.
  static constexpr std::size_t kWaitingPictures = 2;

  void Work();
  bool MayStartNext() const;
  // Waits under `lock` until `ready` holds, letting `step` run unlocked between looks.
  bool WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
               const WaitStep& step);

  const std::vector<ConversionJob> jobs_;
  std::vector<std::optional<Conversion>> finished_;
  std::size_t nextToStart_ = 0;
  std::size_t nextToTake_ = 0;
  std::deque<std::pair<std::uint64_t, ConversionJob>> urgent_;
  std::map<std::uint64_t, Conversion> urgentFinished_;
  std::uint64_t lastUrgent_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable conversionFinished_;
  std::vector<std::jthread> workers_;
};
