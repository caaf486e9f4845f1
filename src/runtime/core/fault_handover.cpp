#include "runtime/core/fault_handover.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runtime/platform.h"
#include "runtime/process.h"

namespace rt::core {
namespace {

// Held without allocating: the fault may be that memory is gone.
struct HandedOver {
  std::atomic<bool> claimed{false};  // the first fault of the process wins
  std::atomic<bool> ready{false};
  std::array<char, 512> text{};
  std::size_t length = 0;
};

HandedOver& TheFault() {
  static HandedOver fault;
  return fault;
}

std::thread::id& UserInterfaceThread() {
  static std::thread::id thread;
  return thread;
}

// How long a worker waits for the user-interface thread to show its fault.
constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

void SetUserInterfaceThread() {
  UserInterfaceThread() = std::this_thread::get_id();
}

bool OnUserInterfaceThread() {
  return UserInterfaceThread() == std::thread::id() ||
         UserInterfaceThread() == std::this_thread::get_id();
}

void HandOverFault(std::string_view fault) {
  HandedOver& handedOver = TheFault();
  if (!handedOver.claimed.exchange(true)) {
    handedOver.length = std::min(fault.size(), handedOver.text.size());
    std::copy_n(fault.begin(), handedOver.length, handedOver.text.begin());
    handedOver.ready.store(true);
  }
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The user-interface thread is held up elsewhere (a modal window): the report stays written.
  WriteFatalReport(fault);
  std::_Exit(-1);
}

void ReportHandedOverFault() {
  HandedOver& handedOver = TheFault();
  if (handedOver.ready.load()) {
    ShowFatalErrorAndExit(std::string_view(handedOver.text.data(), handedOver.length));
  }
}

}  // namespace rt::core
