// Text conversion through the platform's own MultiByteToWideChar.
#include "runtime/code_page.h"

#include <windows.h>

namespace rt {

int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* text, int length,
                        char16_t* wide, int capacity) {
  static_assert(sizeof(char16_t) == sizeof(WCHAR));
  return ::MultiByteToWideChar(codePage, flags, text, length, reinterpret_cast<WCHAR*>(wide),
                               capacity);
}

}  // namespace rt
