#include "runtime/posix/picture/signature.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rt::picture {
namespace {

// The bytes a file starts with, and for containers whose first bytes hold a size, the bytes
// found further on. Both may hold NUL bytes, hence the explicit lengths below.
struct Signature {
  FileFormat format;
  std::string_view bytes;
  std::size_t laterAt = 0;
  std::string_view later = {};
};

using namespace std::string_view_literals;

// Every signature the decoders accept, in one table. HEIF files (HEIC and AVIF) start with a
// file-type box whose major brand names the coding; the brands are those libheif reads. ICO has
// no magic of its own beyond a reserved zero and the type 1, so it comes last and its decoder
// validates the directory further.
constexpr std::array kSignatures{
    Signature{FileFormat::Png, "\x89PNG\r\n\x1a\n"sv},
    Signature{FileFormat::Jpeg, "\xff\xd8\xff"sv},
    Signature{FileFormat::Gif, "GIF87a"sv},
    Signature{FileFormat::Gif, "GIF89a"sv},
    Signature{FileFormat::Tiff, "II*\0"sv},
    Signature{FileFormat::Tiff, "MM\0*"sv},
    Signature{FileFormat::Tiff, "II+\0"sv},  // BigTIFF
    Signature{FileFormat::Tiff, "MM\0+"sv},
    Signature{FileFormat::Bmp, "BM"sv},
    Signature{FileFormat::Webp, "RIFF"sv, 8, "WEBP"sv},
    Signature{FileFormat::Jxl, "\xff\x0a"sv},                  // bare codestream
    Signature{FileFormat::Jxl, "\0\0\0\x0cJXL \r\n\x87\n"sv},  // container
    Signature{FileFormat::Heif, ""sv, 4, "ftypheic"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypheix"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypheim"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypheis"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftyphevc"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftyphevx"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypmif1"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypmsf1"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypavif"sv},
    Signature{FileFormat::Heif, ""sv, 4, "ftypavis"sv},
    Signature{FileFormat::Ico, "\0\0\1\0"sv},
};

}  // namespace

namespace {

bool Holds(std::span<const std::uint8_t> file, std::size_t at, std::string_view bytes) {
  return file.size() >= at && file.size() - at >= bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char expected, std::uint8_t actual) {
                      return static_cast<std::uint8_t>(expected) == actual;
                    });
}

}  // namespace

FileFormat DetectFormat(std::span<const std::uint8_t> file) {
  for (const auto& signature : kSignatures) {
    if (Holds(file, 0, signature.bytes) && Holds(file, signature.laterAt, signature.later)) {
      return signature.format;
    }
  }
  return FileFormat::Unknown;
}

}  // namespace rt::picture
