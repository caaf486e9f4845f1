#include "support/crafted_pictures.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace testing_support {
namespace {

using rt::Bytes;

void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes);
}
void Append(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
void BigEndian32(Bytes& out, std::uint32_t value) {
  Append(out, {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
               static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}
void LittleEndian16(Bytes& out, std::uint32_t value) {
  Append(out, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}
void LittleEndian32(Bytes& out, std::uint32_t value) {
  LittleEndian16(out, value & 0xffff);
  LittleEndian16(out, value >> 16);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xffffffff;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
  }
  return ~crc;
}

// A PNG chunk with a correct length and check sum.
void PngChunk(Bytes& out, std::string_view type, const Bytes& data) {
  BigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  Append(out, type);
  out.insert(out.end(), data.begin(), data.end());
  BigEndian32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

Bytes PngStart(std::uint32_t width, std::uint32_t height) {
  Bytes png;
  Append(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  Bytes header;
  BigEndian32(header, width);
  BigEndian32(header, height);
  Append(header, {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
  PngChunk(png, "IHDR", header);
  return png;
}

// A chunk whose length field claims 2^31 - 1 bytes, followed by what the file really has.
Bytes PngWithClaimingChunk(std::string_view type, std::string_view start) {
  Bytes png = PngStart(1, 1);
  BigEndian32(png, 0x7fffffff);
  Append(png, type);
  Append(png, start);
  png.resize(717, 'x');
  return png;
}

Bytes PngPictureClaim() {
  Bytes png = PngStart(16000, 16000);
  PngChunk(png, "IDAT", Bytes{0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  PngChunk(png, "IEND", {});
  return png;
}

void JpegSegment(Bytes& out, std::uint8_t marker, const Bytes& payload) {
  Append(out, {0xff, marker, static_cast<std::uint8_t>((payload.size() + 2) >> 8),
               static_cast<std::uint8_t>(payload.size() + 2)});
  out.insert(out.end(), payload.begin(), payload.end());
}

// A gray baseline JPEG whose frame is `side` square, with a scan of a few bytes.
Bytes JpegPictureClaim(std::uint16_t side) {
  Bytes jpeg{0xff, 0xd8};
  Bytes table{0};
  table.resize(65, 1);
  JpegSegment(jpeg, 0xdb, table);
  JpegSegment(
      jpeg, 0xc0,
      {8, static_cast<std::uint8_t>(side >> 8), static_cast<std::uint8_t>(side),
       static_cast<std::uint8_t>(side >> 8), static_cast<std::uint8_t>(side), 1, 1, 0x11, 0});
  Bytes huffman{0x00, 1};  // DC table 0: one code of length 1, symbol 0
  huffman.resize(17, 0);
  huffman.push_back(0);
  JpegSegment(jpeg, 0xc4, huffman);
  huffman[0] = 0x10;  // AC table 0: one code of length 1, symbol 0 (end of block)
  JpegSegment(jpeg, 0xc4, huffman);
  JpegSegment(jpeg, 0xda, {1, 1, 0x00, 0, 63, 0});
  jpeg.resize(jpeg.size() + 16, 0);
  Append(jpeg, {0xff, 0xd9});
  return jpeg;
}

// A JPEG whose colour profile segments claim to be 255 parts while the file holds one, and whose
// next marker claims 65535 bytes.
Bytes JpegSegmentClaim() {
  Bytes jpeg{0xff, 0xd8};
  Bytes profile;
  Append(profile, "ICC_PROFILE");
  Append(profile, {0, 1, 255});
  profile.resize(200, 'p');
  JpegSegment(jpeg, 0xe2, profile);
  Append(jpeg, {0xff, 0xe1, 0xff, 0xff});
  Append(jpeg, "Exif");
  jpeg.resize(700, 0);
  return jpeg;
}

// A GIF whose screen and frame are `side` square, with a few bytes of picture data.
Bytes GifPictureClaim(std::uint16_t side) {
  Bytes gif;
  Append(gif, "GIF89a");
  LittleEndian16(gif, side);
  LittleEndian16(gif, side);
  Append(gif, {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two colours
  Append(gif, {0x2c, 0, 0, 0, 0});
  LittleEndian16(gif, side);
  LittleEndian16(gif, side);
  Append(gif, {0, 2, 4, 0x84, 0x8f, 0xa9, 0xcb, 0, 0x3b});
  return gif;
}

// A GIF whose extension sub-blocks run past the end of the file.
Bytes GifExtensionClaim() {
  Bytes gif;
  Append(gif, "GIF89a");
  Append(gif, {1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255});
  Append(gif, {0x21, 0xff, 11});
  Append(gif, "XMP DataXMP");
  for (int block = 0; block < 3; ++block) {
    gif.push_back(255);
    gif.resize(gif.size() + 255, 'x');
  }
  gif.push_back(255);  // a fourth block that is not there
  return gif;
}

struct TiffTag {
  std::uint16_t tag, type;
  std::uint32_t count, value;
};

Bytes Tiff(const std::vector<TiffTag>& tags, std::size_t size) {
  Bytes tiff;
  Append(tiff, {'I', 'I', 42, 0});
  LittleEndian32(tiff, 8);
  LittleEndian16(tiff, static_cast<std::uint32_t>(tags.size()));
  for (const TiffTag& tag : tags) {
    LittleEndian16(tiff, tag.tag);
    LittleEndian16(tiff, tag.type);
    LittleEndian32(tiff, tag.count);
    LittleEndian32(tiff, tag.value);
  }
  LittleEndian32(tiff, 0);
  tiff.resize(size, 0x55);
  return tiff;
}

// A gray TIFF of 16000 x 16000 in one uncompressed strip that claims 256 000 000 bytes.
Bytes TiffStripClaim() {
  return Tiff({{256, 3, 1, 16000},
               {257, 3, 1, 16000},
               {258, 3, 1, 8},
               {259, 3, 1, 1},
               {262, 3, 1, 1},
               {273, 4, 1, 200},
               {277, 3, 1, 1},
               {278, 3, 1, 16000},
               {279, 4, 1, 256000000}},
              400);
}

// A TIFF whose colour profile and description claim `bytes` each.
Bytes TiffTagClaim(std::uint32_t bytes) {
  return Tiff({{256, 3, 1, 1},
               {257, 3, 1, 1},
               {258, 3, 1, 8},
               {259, 3, 1, 1},
               {262, 3, 1, 1},
               {270, 2, bytes, 200},
               {273, 4, 1, 300},
               {277, 3, 1, 1},
               {278, 3, 1, 1},
               {279, 4, 1, 1},
               {34675, 7, bytes, 200}},
              400);
}

Bytes BmpStart(std::int32_t width, std::int32_t height, std::uint16_t bits,
               std::uint32_t compression, std::uint32_t colours) {
  Bytes bmp;
  Append(bmp, "BM");
  LittleEndian32(bmp, 0);
  LittleEndian32(bmp, 0);
  LittleEndian32(bmp, 14 + 40 + 4 * colours);
  LittleEndian32(bmp, 40);
  LittleEndian32(bmp, static_cast<std::uint32_t>(width));
  LittleEndian32(bmp, static_cast<std::uint32_t>(height));
  LittleEndian16(bmp, 1);
  LittleEndian16(bmp, bits);
  LittleEndian32(bmp, compression);
  LittleEndian32(bmp, 0);
  LittleEndian32(bmp, 2835);
  LittleEndian32(bmp, 2835);
  LittleEndian32(bmp, colours);
  LittleEndian32(bmp, 0);
  return bmp;
}

// An RLE8 BMP of 16000 x 16000 whose few runs end before the first row does.
Bytes BmpRleClaim() {
  Bytes bmp = BmpStart(16000, 16000, 8, 1, 2);
  Append(bmp, {0, 0, 0, 0, 255, 255, 255, 0});
  for (int run = 0; run < 20; ++run) {
    Append(bmp, {255, 1});
  }
  return bmp;
}

// A BMP whose palette claims 2^31 colours.
Bytes BmpPaletteClaim() {
  Bytes bmp = BmpStart(4, 4, 8, 0, 0x80000000);
  bmp.resize(300, 0);
  return bmp;
}

// An icon holding a PNG whose text chunk claims 2^31 bytes; the icon's own entry claims
// `imageBytes` for it.
Bytes IcoClaim(std::uint32_t imageBytes) {
  Bytes ico{0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
  LittleEndian32(ico, imageBytes);
  LittleEndian32(ico, 22);
  const Bytes png = PngWithClaimingChunk("tEXt", "Comment");
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

}  // namespace

std::vector<CraftedPicture> CraftedPictures() {
  return {
      {"png-text-chunk-claims-2GiB.png",
       PngWithClaimingChunk("tEXt", std::string_view("Comment\0", 8))},
      {"png-profile-claims-2GiB.png", PngWithClaimingChunk("iCCP", std::string_view("icc\0\0", 5))},
      {"png-16000-square-in-80-bytes.png", PngPictureClaim()},
      {"jpeg-16000-square-in-200-bytes.jpg", JpegPictureClaim(16000)},
      {"jpeg-segments-past-end.jpg", JpegSegmentClaim()},
      {"gif-16000-square-in-40-bytes.gif", GifPictureClaim(16000)},
      {"gif-extension-past-end.gif", GifExtensionClaim()},
      {"tiff-strip-claims-256MB.tif", TiffStripClaim()},
      {"tiff-tags-claim-1GiB.tif", TiffTagClaim(0x40000000)},
      {"tiff-tags-claim-200MB.tif", TiffTagClaim(200000000)},
      {"bmp-rle-16000-square.bmp", BmpRleClaim()},
      {"bmp-palette-claims-2G-colours.bmp", BmpPaletteClaim()},
      {"ico-image-claims-2GiB.ico", IcoClaim(0x80000000)},
      {"ico-png-text-chunk-claims-2GiB.ico", IcoClaim(717)},
  };
}

}  // namespace testing_support
