// A fault that cannot be gone on from, met on a worker thread (a conversion's): its report
// belongs to the user-interface thread, where the windows are. The worker hands it over and
// waits; the user-interface thread takes it at its next message step.
#pragma once

#include <string_view>

namespace rt::core {

// Marks the calling thread as the user-interface thread.
void SetUserInterfaceThread();
bool OnUserInterfaceThread();

// On a worker thread: hands `fault` over and never returns. When the user-interface thread
// has not taken it within a few seconds, the process ends with the written report alone.
[[noreturn]] void HandOverFault(std::string_view fault);

// On the user-interface thread: shows a fault handed over, which ends the process; nothing
// when there is none.
void ReportHandedOverFault();

}  // namespace rt::core
