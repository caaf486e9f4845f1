/*
 * Converts profile file bytes to and from the UTF-8 text the parser works on. DecodeProfile
 * recognises a UTF-16LE file by its FF FE signature and turns its code units into UTF-8, keeping
 * unpaired surrogates as their three-byte encoding; EncodeProfile reverses that and puts back a
 * stray odd byte. AsCodePageText replaces ill-formed sequences with U+FFFD. NameInFile and
 * NamesFromFile convert GBK names through the iconv-backed Converter. For the code-page form, each
 * entry point hands the bytes back unchanged.
 */
#include "runtime/posix/profile/profile_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace rt::profile {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The signature stays in the input, so Utf16LeToText turns it into U+FEFF at the start of the
// text.
bool IsUtf16LeSignature(std::string_view bytes) noexcept {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool IsHighSurrogate(char32_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// U+00E9 takes the two-byte branch: 0xC0 | (0xE9 >> 6) gives C3, and 0x80 | (0xE9 & 0x3F) gives
// A9. Surrogate values pass through the three-byte branch unchecked; DecodeUtf8At accepts them
// back only with allowSurrogates.
void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto byte = [](char32_t bits) {
    return static_cast<char>(static_cast<unsigned char>(bits));
  };
  if (codePoint < 0x80) {
    out.push_back(byte(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(byte(0xC0 | (codePoint >> 6)));
    out.push_back(byte(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(byte(0xE0 | (codePoint >> 12)));
    out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(byte(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(byte(0xF0 | (codePoint >> 18)));
    out.push_back(byte(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(byte(0x80 | (codePoint & 0x3F)));
  }
}

struct DecodedCharacter {
  char32_t codePoint = kReplacementCharacter;
  // Bytes consumed. An ill-formed sequence consumes its longest valid beginning, at least one
  // byte, so that each broken sequence becomes one U+FFFD.
  std::size_t length = 1;
  bool wellFormed = false;
};

// Decodes the UTF-8 sequence at `text[at]`. With `allowSurrogates` the three-byte encodings of
// U+D800..U+DFFF are accepted, which is how this layer keeps unpaired UTF-16 surrogates.
DecodedCharacter DecodeUtf8At(std::string_view text, std::size_t at, bool allowSurrogates) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(at);
  if (lead < 0x80) {
    return {lead, 1, true};
  }
  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  // C0 and C1 are left out because they can only start overlong forms. Continuation bytes and
  // F5..FF fall to the default: one byte, ill-formed.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    // Raising the second byte's minimum after E0 and F0 rules out overlong forms. Capping it after
    // ED excludes U+D800..U+DFFF, and capping it after F4 keeps the result at or below U+10FFFF.
    secondMin = lead == 0xE0 ? 0xA0 : 0x80;
    secondMax = (lead == 0xED && !allowSurrogates) ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    secondMin = lead == 0xF0 ? 0x90 : 0x80;
    secondMax = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool inRange = at + i < text.size() && byteAt(at + i) >= (i == 1 ? secondMin : 0x80) &&
                         byteAt(at + i) <= (i == 1 ? secondMax : 0xBF);
    if (!inRange) {
      // Consumes the lead and the good continuation bytes before the bad one. E2 82 41 consumes
      // two bytes, and 41 is then decoded on its own. Running out of text is handled the same way.
      return {kReplacementCharacter, i, false};
    }
    codePoint = (codePoint << 6) | (byteAt(at + i) & 0x3Fu);
  }
  return {codePoint, length, true};
}

std::string Utf16LeToText(std::string_view bytes) {
  const auto unitAt = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  // An odd last byte is ignored here; DecodeProfile has already taken it off.
  const std::size_t units = bytes.size() / 2;
  std::string text;
  text.reserve(units * 3 / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A surrogate with no partner goes
    // out as its own three-byte encoding.
    if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(text, unit);
    }
  }
  return text;
}

std::string TextToUtf16Le(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  const auto appendUnit = [&](char32_t unit) {
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(unit >> 8)));
  };
  for (std::size_t at = 0; at < text.size();) {
    // Surrogates are allowed, so unpaired ones come back as the same code unit. An ill-formed
    // sequence becomes the unit FFFD.
    const DecodedCharacter character = DecodeUtf8At(text, at, /*allowSurrogates=*/true);
    at += character.length;
    if (character.codePoint >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; the high 10 bits give D83D and the low 10 bits give DE00.
      appendUnit(0xD800 + ((character.codePoint - 0x10000) >> 10));
      appendUnit(0xDC00 + ((character.codePoint - 0x10000) & 0x3FF));
    } else {
      appendUnit(character.codePoint);
    }
  }
  return bytes;
}

// One conversion descriptor of the C library, closed with its owner.
class Converter {
 public:
  // iconv_open takes the target encoding first, then the source.
  Converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) {
      ::iconv_close(descriptor_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as the descriptor (iconv_t)-1.
  bool IsOpen() const noexcept { return reinterpret_cast<std::intptr_t>(descriptor_) != -1; }

  // Converts all of `text`. A sequence that cannot be converted is passed over (as many bytes as
  // `skip` gives for its first one) and `substitute` goes out in its place.
  template <typename Skip>
  std::string Convert(std::string_view text, Skip skip, std::string_view substitute) {
    std::string out;
    std::array<char, 256> chunk{};
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    // Each pass fills at most one 256-byte chunk. E2BIG only means the chunk is full, so the loop
    // continues. Any other failure skips input, emits the substitute, and resets the descriptor's
    // shift state. Taking the minimum with inLeft keeps the skip inside the input.
    while (inLeft > 0) {
      char* outAt = chunk.data();
      std::size_t outLeft = chunk.size();
      const std::size_t result = ::iconv(descriptor_, &in, &inLeft, &outAt, &outLeft);
      out.append(chunk.data(), chunk.size() - outLeft);
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        const std::size_t skipped = std::min(skip(static_cast<unsigned char>(*in)), inLeft);
        in += skipped;
        inLeft -= skipped;
        out.append(substitute);
        ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::string NameInFile(std::string_view gbkName, FileForm form) {
  if (form == FileForm::kCodePage) {
    return std::string(gbkName);
  }
  // Without a GBK converter, the name is treated as UTF-8 and its ill-formed sequences become
  // U+FFFD.
  Converter fromGbk("UTF-8", "GBK");
  if (!fromGbk.IsOpen()) {
    return AsCodePageText(gbkName, form);
  }
  // Each byte that iconv rejects is skipped alone and becomes U+FFFD, whose UTF-8 bytes are EF BF
  // BD.
  return fromGbk.Convert(
      gbkName, [](unsigned char) { return std::size_t{1}; }, "\xEF\xBF\xBD");
}

std::string NamesFromFile(std::string_view text, FileForm form) {
  if (form == FileForm::kCodePage) {
    return std::string(text);
  }
  Converter toGbk("GBK", "UTF-8");
  if (!toGbk.IsOpen()) {
    return std::string(text);
  }
  // A character GBK lacks is passed over whole: its UTF-8 length follows from its first byte.
  const auto characterLength = [](unsigned char lead) -> std::size_t {
    // A lead byte of E4 gives 3. A stray continuation byte is skipped by itself.
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  };
  return toGbk.Convert(text, characterLength, "?");
}

DecodedProfile DecodeProfile(std::string fileBytes) {
  DecodedProfile decoded;
  if (!IsUtf16LeSignature(fileBytes)) {
    decoded.text = std::move(fileBytes);
    return decoded;
  }
  decoded.form = FileForm::kUtf16Le;
  // Dropping the odd byte keeps the input to whole code units; EncodeProfile appends it again.
  if (fileBytes.size() % 2 != 0) {
    decoded.strayTrailingByte = fileBytes.back();
    fileBytes.pop_back();
  }
  decoded.text = Utf16LeToText(fileBytes);
  // The signature decodes to U+FEFF, which is EF BB BF in UTF-8: three bytes that belong to no
  // line.
  decoded.linesBegin = 3;  // U+FEFF in UTF-8
  return decoded;
}

std::string EncodeProfile(const DecodedProfile& original, std::string text) {
  if (original.form == FileForm::kCodePage) {
    return text;
  }
  // No mark is added here; it comes from the start of `text`, as DecodeProfile left it.
  std::string bytes = TextToUtf16Le(text);
  if (original.strayTrailingByte) {
    bytes.push_back(*original.strayTrailingByte);
  }
  return bytes;
}

std::string AsCodePageText(std::string_view text, FileForm form) {
  if (form == FileForm::kCodePage) {
    return std::string(text);
  }
  std::string converted;
  converted.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // With surrogates refused, ED A0 80 fails at its second byte. Its three bytes then each become
    // one U+FFFD.
    const DecodedCharacter character = DecodeUtf8At(text, at, /*allowSurrogates=*/false);
    if (character.wellFormed) {
      converted.append(text.substr(at, character.length));
    } else {
      AppendUtf8(converted, kReplacementCharacter);
    }
    at += character.length;
  }
  return converted;
}

}  // namespace rt::profile
