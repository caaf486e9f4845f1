// JSON string literals for the --json report.
#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8) as a JSON string literal, quotes included. Control characters are escaped;
// bytes that are not UTF-8 (a Linux file name may hold any) become U+FFFD, so that every line
// stays valid JSON.
std::string JsonString(std::string_view text);
