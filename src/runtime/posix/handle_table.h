// The handles this backend hands out for blocks, streams and pictures: each one is owned here
// from the call that makes it to the call that frees it, and a stale or made-up handle is
// refused instead of being followed. Conversions on several threads share the table: each
// handle's record is used by the one conversion that made it, the table itself under a lock.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace rt::posix {

template <typename Tag>
class HandleTable {
 public:
  // Takes `made` over; its address is its handle.
  Tag* Add(std::unique_ptr<Tag> made) {
    Tag* const handle = made.get();
    const std::scoped_lock lock(mutex_);
    live_.emplace(handle, std::move(made));
    return handle;
  }
  // The record behind a handle that was handed out and not removed, else null.
  Tag* Live(const Tag* handle) const {
    const std::scoped_lock lock(mutex_);
    const auto found = live_.find(handle);
    return found == live_.end() ? nullptr : found->second.get();
  }
  // Frees the record; false when the handle is not live.
  bool Remove(const Tag* handle) {
    std::unique_ptr<Tag> removed;  // freed after the lock is let go
    const std::scoped_lock lock(mutex_);
    const auto found = live_.find(handle);
    if (found == live_.end()) {
      return false;
    }
    removed = std::move(found->second);
    live_.erase(found);
    return true;
  }
  std::size_t Count() const {
    const std::scoped_lock lock(mutex_);
    return live_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<const Tag*, std::unique_ptr<Tag>> live_;
};

}  // namespace rt::posix
