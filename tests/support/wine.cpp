#include "support/wine.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

bool RunsUnderWine() {
#ifdef _WIN32
  // Wine's ntdll has an entry of its own that Windows' lacks.
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

void NoteWineShortfall(std::string_view shortfall) {
  std::printf("[ WINE     ] %.*s\n", static_cast<int>(shortfall.size()), shortfall.data());
  std::fflush(stdout);
}

}  // namespace testing_support
