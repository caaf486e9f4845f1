// Pictures for tests, written byte by byte so that no test leans on our own encoders.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "support/wine.h"

namespace testing_support {

// A 24-bit BMP file. Pixel (x, y), counted from the top-left corner, is
// (x * 60 + seed, y * 90, 200) in red, green and blue, each taken modulo 256.
rt::Bytes MakeBmp24(std::uint32_t width, std::uint32_t height, std::uint8_t seed = 0);
// Writes MakeBmp24's picture as the file `path`, replacing what was there.
void WriteBmp24(const std::string& path, std::uint32_t width, std::uint32_t height,
                std::uint8_t seed = 0);

using Rgba = std::array<std::uint8_t, 4>;

// A decoded picture, row by row from the top-left corner.
struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Rgba> pixels;
  Rgba At(std::uint32_t x, std::uint32_t y) const { return pixels.at(y * width + x); }
};

// Decodes a picture file with the platform's own decoder (the codec libraries on Linux, GDI+ on
// Windows); a failed decode gives an empty picture (width 0).
Decoded Decode(const rt::Bytes& file);
Decoded DecodeFile(const std::string& path);

}  // namespace testing_support
