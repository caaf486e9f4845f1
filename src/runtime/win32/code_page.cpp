// Text conversion through the platform's own MultiByteToWideChar.
#include "runtime/code_page.h"

#include <windows.h>

#include <string>

#include "runtime/win32/text.h"

namespace rt {

// Forwards to the platform's MultiByteToWideChar; the static_assert keeps the cast of char16_t to
// WCHAR sound, since both must be two bytes wide.
int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* text, int length,
                        char16_t* wide, int capacity) {
  static_assert(sizeof(char16_t) == sizeof(WCHAR));
  return ::MultiByteToWideChar(codePage, flags, text, length, reinterpret_cast<WCHAR*>(wide),
                               capacity);
}

// Goes by way of wide text: system code page bytes first become wide characters, then UTF-8.
std::string Utf8FromSystem(std::string_view text) {
  return win32::Utf8FromWide(win32::WideFromSystem(text));
}

}  // namespace rt
