// Cores that no conversion is using at the moment. A converting thread whose pictures have run
// out lends its core here; an encoder that can split one picture's work borrows what it can use
// and gives it back when it is done. Nothing is lent unless a converter does so, so a lone
// conversion (the desktop run's last picture, one file) stays on the threads it was given.
// Safe to call from any thread.
#pragma once

#include <algorithm>
#include <atomic>

namespace rt {

namespace spare_cores_detail {
// May go below zero for a moment: a core taken back while an encoder still borrows it.
inline std::atomic<int> spare{0};
}  // namespace spare_cores_detail

// Up to `most` cores, none when nothing is spare; give them back with ReturnSpareCores.
inline int BorrowSpareCores(int most) {
  int available = spare_cores_detail::spare.load(std::memory_order_relaxed);
  while (available > 0 && most > 0) {
    const int taken = std::min(available, most);
    if (spare_cores_detail::spare.compare_exchange_weak(available, available - taken,
                                                        std::memory_order_acq_rel)) {
      return taken;
    }
  }
  return 0;
}

inline void ReturnSpareCores(int count) {
  spare_cores_detail::spare.fetch_add(count, std::memory_order_acq_rel);
}

// A converter lends its core while it has nothing to convert, and takes it back before it
// converts again or ends.
inline void LendCores(int count) {
  spare_cores_detail::spare.fetch_add(count, std::memory_order_acq_rel);
}
inline void TakeBackCores(int count) {
  spare_cores_detail::spare.fetch_sub(count, std::memory_order_acq_rel);
}

}  // namespace rt
