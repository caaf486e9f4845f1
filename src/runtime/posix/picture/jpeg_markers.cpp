/*
 * Reads the markers of a JPEG stream up to its first start of scan, and writes a colour profile
 * into an encoded stream as APP2 markers. ReadJpegMarkers walks the marker segments through a
 * bounds-checked ByteReader. It keeps the Exif payload as a view into the file, notes Adobe APP14
 * markers and Huffman-coded frames, and gathers APP2 profile chunks, which JoinIccChunks joins
 * once the walk ends. WithColourProfile does the reverse: it splits a profile into chunks numbered
 * from 1. The exif span points into the input, so the file bytes must outlive the markers.
 */
#include "runtime/posix/picture/jpeg_markers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/posix/picture/byte_reader.h"

namespace rt::picture {
namespace {

constexpr std::uint8_t kSoi = 0xd8;
constexpr std::uint8_t kSos = 0xda;
constexpr std::uint8_t kEoi = 0xd9;
constexpr std::uint8_t kApp0 = 0xe0;
constexpr std::uint8_t kApp1 = 0xe1;
constexpr std::uint8_t kApp2 = 0xe2;
constexpr std::uint8_t kApp14 = 0xee;

constexpr std::array<std::uint8_t, 6> kExifId{'E', 'x', 'i', 'f', 0, 0};
constexpr std::array<std::uint8_t, 12> kIccId{'I', 'C', 'C', '_', 'P', 'R',
                                              'O', 'F', 'I', 'L', 'E', 0};
constexpr std::array<std::uint8_t, 5> kAdobeId{'A', 'd', 'o', 'b', 'e'};
// Marker length field (2) + identifier (12) + sequence number (1) + count (1).
constexpr std::size_t kIccOverhead = 2 + kIccId.size() + 2;
// The 16-bit length field counts itself, so each chunk holds at most 65535 - 16 = 65519 profile
// bytes.
constexpr std::size_t kMaxIccChunk = 0xffff - kIccOverhead;

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& id) {
  return bytes.size() >= N && std::equal(id.begin(), id.end(), bytes.begin());
}

// Joins APP2 chunks in sequence order; any gap, duplicate or disagreement drops the profile.
std::vector<std::uint8_t> JoinIccChunks(const std::vector<std::span<const std::uint8_t>>& chunks) {
  if (chunks.empty()) {
    return {};
  }
  // With the identifier already cut off, byte 0 is the sequence number and byte 1 the chunk count;
  // the first chunk's count is the one every other chunk must match.
  const std::size_t count = chunks.front()[1];
  if (count == 0 || chunks.size() != count) {
    return {};
  }
  std::vector<std::span<const std::uint8_t>> ordered(count);
  for (const auto& chunk : chunks) {
    const std::size_t sequence = chunk[0];
    if (chunk[1] != count || sequence == 0 || sequence > count || !ordered[sequence - 1].empty()) {
      return {};
    }
    ordered[sequence - 1] = chunk.subspan(2);
    // Since no slot is ever filled with an empty part, the non-empty test above detects a
    // duplicate sequence number.
    if (ordered[sequence - 1].empty()) {
      return {};
    }
  }
  std::vector<std::uint8_t> profile;
  for (const auto& part : ordered) {
    profile.insert(profile.end(), part.begin(), part.end());
  }
  return profile;
}

}  // namespace

bool ReadJpegMarkers(std::span<const std::uint8_t> file, JpegMarkers& markers) {
  const ByteReader reader(file, true);
  std::vector<std::span<const std::uint8_t>> iccChunks;
  // The two SOI bytes are skipped here without being checked.
  std::size_t position = 2;  // after SOI
  for (;;) {
    // Markers may be preceded by any number of 0xff fill bytes.
    while (reader.U8(position) == 0xff && reader.U8(position + 1) == 0xff) {
      ++position;
    }
    const auto prefix = reader.U8(position);
    const auto marker = reader.U8(position + 1);
    // A read past the end comes back empty, so a header cut short fails here or at the length
    // check.
    if (!prefix || !marker || *prefix != 0xff || *marker == kSoi || *marker == kEoi) {
      return false;
    }
    const auto length = reader.U16(position + 2);
    // The length counts its own two bytes; Holds makes sure the whole segment lies inside the file
    // before the subspan below is taken.
    if (!length || *length < 2 || !reader.Holds(position + 2, *length)) {
      return false;
    }
    if (*marker == kSos) {
      // scanStart is the offset of the 0xff that opens SOS, so the compressed data is measured
      // from here.
      markers.scanStart = position;
      break;
    }
    // Start-of-frame markers: C0 to C7 are Huffman coded, C9 to CF arithmetic coded; C4 (DHT),
    // C8 (reserved) and CC (DAC) are no frames.
    if (*marker >= 0xc0 && *marker <= 0xc7 && *marker != 0xc4) {
      markers.huffmanCoded = true;
    }
    const auto payload = file.subspan(position + 4, *length - 2u);
    // Only the first Exif APP1 marker is kept; any later one is ignored.
    if (*marker == kApp1 && markers.exif.empty() && StartsWith(payload, kExifId)) {
      markers.exif = payload.subspan(kExifId.size());
    } else if (*marker == kApp2 && StartsWith(payload, kIccId) &&
               payload.size() >= kIccId.size() + 2) {
      iccChunks.push_back(payload.subspan(kIccId.size()));
    } else if (*marker == kApp14 && StartsWith(payload, kAdobeId)) {
      markers.adobe = true;
    }
    // This skips the two marker bytes plus the segment; for example, an APP0 at position 2 with
    // length 16 moves the walk to 20.
    position += 2u + *length;
  }
  markers.iccProfile = JoinIccChunks(iccChunks);
  return true;
}

std::vector<std::uint8_t> WithColourProfile(std::span<const std::uint8_t> jpeg,
                                            std::span<const std::uint8_t> profile) {
  // This is a rounding-up division: a 70000-byte profile becomes two chunks of 65519 and 4481
  // bytes, and an empty profile becomes none, leaving a plain copy.
  const std::size_t chunkCount = (profile.size() + kMaxIccChunk - 1) / kMaxIccChunk;
  // The sequence number and the count are single bytes, so 255 chunks is the limit.
  if (chunkCount > 255 || jpeg.size() < 4) {
    return {};
  }
  // Keep SOI, and APP0 (JFIF) when it comes first, ahead of the profile.
  std::size_t insertAt = 2;
  if (jpeg[2] == 0xff && jpeg[3] == kApp0 && jpeg.size() >= 6) {
    // The big-endian APP0 length follows its marker, so the profile goes after 4 + length bytes,
    // clamped to the stream's size; a length of 16 inserts at 20.
    insertAt = std::min(jpeg.size(), 4u + ((std::size_t{jpeg[4]} << 8) | jpeg[5]));
  }
  std::vector<std::uint8_t> out;
  // Each chunk adds its two marker bytes plus the 16 bytes of overhead.
  out.reserve(jpeg.size() + profile.size() + chunkCount * (kIccOverhead + 2));
  out.insert(out.end(), jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(insertAt));
  for (std::size_t i = 0; i < chunkCount; ++i) {
    const auto part = profile.subspan(i * kMaxIccChunk,
                                      std::min(kMaxIccChunk, profile.size() - i * kMaxIccChunk));
    // The length field covers itself, the identifier, the sequence number, the count and the data,
    // but not the 0xff and marker bytes.
    const std::size_t length = part.size() + kIccOverhead;
    out.insert(out.end(), {0xff, kApp2, static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length)});
    out.insert(out.end(), kIccId.begin(), kIccId.end());
    out.push_back(static_cast<std::uint8_t>(i + 1));
    out.push_back(static_cast<std::uint8_t>(chunkCount));
    out.insert(out.end(), part.begin(), part.end());
  }
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(insertAt), jpeg.end());
  return out;
}

}  // namespace rt::picture
