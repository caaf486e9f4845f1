// The zlib stream inside a PNG file, read apart from any PNG library: for checking how the
// encoder compressed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture_test {

// The content of a PNG file's IDAT chunks, joined.
std::vector<std::uint8_t> PngPictureData(const std::vector<std::uint8_t>& png);

// zlib's reading of `data`: true when it is one whole stream with the right check sum, nothing
// after it, holding exactly `expectedBytes`; `inflated` gets them.
bool InflatesToExactly(const std::vector<std::uint8_t>& data, std::size_t expectedBytes,
                       std::vector<std::uint8_t>& inflated);

// One plain zlib stream of `input` at the encoder's settings (level 6, the largest window and
// memory) with `strategy`.
std::vector<std::uint8_t> PlainStream(const std::vector<std::uint8_t>& input, int strategy);

// The strategy the stream's header states: run-length (level stated as the fastest) or default.
int StatedStrategy(const std::vector<std::uint8_t>& data);

}  // namespace picture_test
