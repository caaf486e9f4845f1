// Text conversion through the platform's own MultiByteToWideChar.
#include "runtime/code_page.h"

#include <windows.h>

#include <string>

#include "runtime/win32/text.h"

namespace rt {

int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* text, int length,
                        char16_t* wide, int capacity) {
  static_assert(sizeof(char16_t) == sizeof(WCHAR));
  return ::MultiByteToWideChar(codePage, flags, text, length, reinterpret_cast<WCHAR*>(wide),
                               capacity);
}

std::string Utf8FromSystem(std::string_view text) {
  const std::wstring wide = win32::WideFromSystem(text);
  if (wide.empty()) {
    return {};
  }
  const int length = static_cast<int>(wide.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr);
  }
  return utf8;
}

}  // namespace rt
