/*
 * Converts text between UTF-8 or the system code page and UTF-16 through the platform's conversion
 * functions. Each direction makes two calls: one with no output to measure the size, one to fill a
 * buffer of that size. ResourceName maps names from window descriptions to resource names.
 */
#include "runtime/win32/text.h"

#include <windows.h>

namespace rt::win32 {
namespace {

// The length is passed explicitly, so no terminator is counted or added. UTF-8 "héllo" is 6 bytes
// and measures 5 units. A measuring failure (0) gives an empty string.
std::wstring ToWide(UINT codePage, std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units > 0) {
    ::MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units);
  }
  return wide;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty()) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int bytes =
      ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    ::WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr);
  }
  return narrow;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  return ToWide(CP_UTF8, text);
}

std::wstring WideFromSystem(std::string_view text) {
  return ToWide(CP_ACP, text);
}

std::string SystemFromWide(std::wstring_view text) {
  return FromWide(CP_ACP, text);
}

std::string Utf8FromWide(std::wstring_view text) {
  return FromWide(CP_UTF8, text);
}

// Each byte is widened one to one and only '-' changes: "toolbar-strip" becomes "toolbar_strip",
// letters keeping their case.
std::wstring ResourceName(std::string_view name) {
  std::wstring resource;
  for (const char letter : name) {
    resource += letter == '-' ? L'_' : static_cast<wchar_t>(letter);
  }
  return resource;
}

}  // namespace rt::win32
