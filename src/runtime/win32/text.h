// Texts as Windows shows them: the program's own captions and messages are UTF-8, paths and
// configuration values are in the system's code page, and the wide API shows both right
// whatever that code page is.
#pragma once

#include <string>
#include <string_view>

namespace rt::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::wstring WideFromSystem(std::string_view text);
std::string SystemFromWide(std::wstring_view text);
std::string Utf8FromWide(std::wstring_view text);

// The name of the program's resource that a window description names: "toolbar-strip" is
// TOOLBAR_STRIP, since a resource script takes no "-" in a name.
std::wstring ResourceName(std::string_view name);

}  // namespace rt::win32
