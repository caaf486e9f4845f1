/*
 * Runs rt::WriteNewFile through std::async and polls it every 10 ms, calling `step` between polls.
 * When std::async throws std::system_error because no thread can start, the write runs on this
 * thread.
 */
#include "engine/background_write.h"

#include <chrono>
#include <future>
#include <system_error>

rt::NewFileResult WriteNewFileWhileWaiting(const std::string& name, const rt::Bytes& bytes,
                                           const std::function<void()>& step) {
  constexpr std::chrono::milliseconds kStepInterval{10};
  std::future<rt::NewFileResult> written;
  try {
    written = std::async(std::launch::async, [&] { return rt::WriteNewFile(name, bytes); });
  } catch (const std::system_error&) {
    return rt::WriteNewFile(name, bytes);
  }
  while (written.wait_for(kStepInterval) != std::future_status::ready) {
    if (step) {
      step();
    }
  }
  return written.get();
}
