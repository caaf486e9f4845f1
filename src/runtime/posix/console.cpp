// The console on Linux: the standard streams and the signals.
#include "runtime/console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace rt {
namespace {

// Set by the signal handler and read by InterruptRequested; a lock-free atomic may be stored from
// a handler.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnInterrupt(int /*signal*/) {
  interrupted.store(true, std::memory_order_relaxed);
}

// Any stream other than Output goes to standard error.
int DescriptorOf(ConsoleStream stream) {
  return stream == ConsoleStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool IsTerminal(ConsoleStream stream) {
  return ::isatty(DescriptorOf(stream)) == 1;
}

bool WriteToConsole(ConsoleStream stream, std::string_view text) {
  // write may take only part of the text, so the rest is written until none is left.
  while (!text.empty()) {
    const ssize_t written = ::write(DescriptorOf(stream), text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (written <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// SIGINT and SIGTERM then only set the flag instead of ending the process, so the caller has to
// poll InterruptRequested. sa_flags stays zero, without SA_RESTART, which is why WriteToConsole
// retries on EINTR.
void NoteInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);  // a failed write says so instead
}

bool InterruptRequested() {
  return interrupted.load(std::memory_order_relaxed);
}

}  // namespace rt
