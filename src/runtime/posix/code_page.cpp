// The system code page of this platform is UTF-8.
#include "runtime/code_page.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rt {
namespace {

// U+FFFD, the Unicode replacement character.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at `at`, moving past it; a malformed sequence gives U+FFFD for its
// first byte, so that decoding always moves on.
char32_t DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& at) {
  // A byte below 0x80 is ASCII and stands for itself.
  const unsigned char lead = text[at++];
  if (lead < 0x80)
    return lead;
  int trailCount = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0xF5 and above would pass
  // U+10FFFF; a stray trail byte (0x80 to 0xBF) also lands in the else branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailCount = 1, value = lead & 0x1FU, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailCount = 2, value = lead & 0x0FU, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailCount = 3, value = lead & 0x07U, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  // Trail bytes are read through `next`, so a failure leaves `at` just past the lead: "\xE2\x28"
  // gives U+FFFD and then decodes 0x28 as a character of its own.
  std::size_t next = at;
  for (int trail = 0; trail < trailCount; ++trail) {
    if (next >= length || (text[next] & 0xC0U) != 0x80U) {
      return kReplacement;
    }
    value = (value << 6U) | (text[next++] & 0x3FU);
  }
  // Rejects overlong forms (E0 80 80 yields 0, below 0x800), values past U+10FFFF and UTF-16
  // surrogate code points.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  at = next;
  return value;
}

}  // namespace

// Code page and flags are ignored. With capacity 0 it only counts the UTF-16 units needed; with
// length -1 the terminating NUL is counted and written too. Gives 0 for bad arguments, a buffer
// too small or a count past INT32_MAX.
int MultiByteToWideChar(unsigned /*codePage*/, unsigned /*flags*/, const char* text, int length,
                        char16_t* wide, int capacity) {
  if (text == nullptr || length == 0 || length < -1 || capacity < 0 ||
      (capacity > 0 && wide == nullptr)) {
    return 0;
  }
  const std::size_t byteCount =
      length == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < byteCount) {
    const char32_t character = DecodeUtf8(bytes, byteCount, at);
    // A character above U+FFFF takes a surrogate pair: U+1F600 has offset 0xF600, giving 0xD83D
    // and then 0xDE00.
    const std::size_t needed = character > 0xFFFF ? 2 : 1;
    if (capacity > 0) {
      if (units + needed > static_cast<std::size_t>(capacity)) {
        return 0;
      }
      if (needed == 2) {
        const char32_t offset = character - 0x10000;
        wide[units] = static_cast<char16_t>(0xD800 + (offset >> 10U));
        wide[units + 1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FFU));
      } else {
        wide[units] = static_cast<char16_t>(character);
      }
    }
    units += needed;
    if (units > static_cast<std::size_t>(INT32_MAX)) {
      return 0;
    }
  }
  return static_cast<int>(units);
}

std::string Utf8FromSystem(std::string_view text) {
  return std::string(text);  // the system's code page is UTF-8
}

}  // namespace rt
