// The fatal error report of a console program, which has no window to show it in: written to
// standard error, and the process ends at once with exit code -1.
#include <cstdlib>
#include <string_view>

#include "runtime/platform.h"
#include "runtime/process.h"

namespace rt {

void ShowFatalErrorAndExit(std::string_view fault) {
  WriteFatalReport(fault);
  std::_Exit(-1);
}

}  // namespace rt
