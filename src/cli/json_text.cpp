/*
 * Builds JSON string literals from UTF-8 text. JsonString walks the text one sequence at a time,
 * asking ValidSequenceLength how long the valid UTF-8 sequence at its front is. It copies valid
 * sequences as they are, escapes quotes, backslashes and control bytes, and puts U+FFFD in place
 * of each byte that starts no valid sequence.
 */
#include "cli/json_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of `text`; 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) {
    return 1;
  }
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2, lowest = 0x80, point = lead & 0x1FU;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3, lowest = 0x800, point = lead & 0x0FU;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4, lowest = 0x10000, point = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0U) != 0x80U) {
      return 0;
    }
    point = (point << 6U) | (byte(at) & 0x3FU);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  // Overlong forms count as invalid: C0 80 decodes to 0, below the lowest 0x80 for two bytes, so
  // it gives 0. Surrogates and points past U+10FFFF count as invalid too.
  return point < lowest || point > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string literal = "\"";
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = ValidSequenceLength(text);
    if (length == 0) {
      literal += "\xEF\xBF\xBD";  // U+FFFD
      // Only one byte is dropped, so a valid sequence that starts at the next byte is still kept.
      text.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(c));
      literal += escaped.data();
    } else {
      literal.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  literal += '"';
  return literal;
}
