// TIFF decoding through libtiff (tiff_encode.cpp writes them). Common layouts (gray, palette, RGB
// with or without alpha, 1 to 16 bits, stripped and contiguous) are read row by row straight into
// the bitmap; everything else goes through libtiff's RGBA reader.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/orientation.h"
#include "runtime/posix/picture/pixel_buffer.h"
#include "runtime/posix/picture/tiff_io.h"

namespace rt::picture {
namespace {

// Holds the tags that choose a decoding path. ReadLayout fills it, and the field defaults stand
// when a tag is absent. Only the kind of the first extra sample is kept, and that one kind decides
// alpha and premultiplication for the whole picture.
struct TiffLayout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = 1;
  std::uint16_t compression = COMPRESSION_NONE, sampleFormat = SAMPLEFORMAT_UINT;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  std::uint16_t extraSamples = 0;
  std::uint16_t firstExtraKind = EXTRASAMPLE_UNSPECIFIED;
  bool tiled = false;
};

// Width and height are required; the other tags take libtiff's defaults. A file without a
// photometric tag is taken as RGB when it has three or more samples and as min-is-black otherwise,
// so a one-sample file reads as gray.
bool ReadLayout(TIFF* tiff, TiffLayout& layout) {
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height)) {
    return false;
  }
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &layout.orientation);
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric)) {
    layout.photometric = layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  }
  std::uint16_t* kinds = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &layout.extraSamples, &kinds) &&
      layout.extraSamples > 0 && kinds) {
    layout.firstExtraKind = kinds[0];
  }
  layout.tiled = TIFFIsTiled(tiff) != 0;
  return true;
}

// How much picture data a compressed file of this size could possibly expand to.
std::uint64_t MaxExpansion(std::uint16_t compression) {
  // DecodeTiff refuses a file whose stored size exceeds this ratio times the file's size. For
  // example, a 1000-byte PackBits file may claim at most 64000 stored bytes. A zero result skips
  // that check.
  switch (compression) {
    case COMPRESSION_NONE:
      return 1;
    case COMPRESSION_PACKBITS:
      return 64;  // 2 bytes repeat one byte up to 128 times
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
      return 1032;
    case COMPRESSION_LZW:
      return 2048;  // about 1400 for a single value repeated, with room to spare
    default:
      return 0;  // no useful bound (fax codes, JPEG): the decode limit alone applies
  }
}

bool HasAlpha(const TiffLayout& layout) {
  // Only associated or unassociated alpha counts. An unspecified extra sample is carried in the
  // stride but not read as alpha.
  return layout.extraSamples > 0 && (layout.firstExtraKind == EXTRASAMPLE_ASSOCALPHA ||
                                     layout.firstExtraKind == EXTRASAMPLE_UNASSALPHA);
}

// The output format when the direct row reader can handle the layout, or nullopt.
std::optional<PixelFormat> DirectFormat(const TiffLayout& layout) {
  const std::uint16_t bits = layout.bitsPerSample;
  // Tiled files, float or signed samples, odd depths such as 12 bits, and separate planes of
  // several samples all go to the RGBA reader.
  if (layout.tiled || layout.sampleFormat != SAMPLEFORMAT_UINT ||
      (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) ||
      (layout.planar != PLANARCONFIG_CONTIG && layout.samplesPerPixel > 1)) {
    return std::nullopt;
  }
  // DecodeTiff has already ensured extraSamples < samplesPerPixel, so this is at least 1 and
  // cannot wrap.
  const std::uint16_t colourSamples = layout.samplesPerPixel - layout.extraSamples;
  switch (layout.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      if (colourSamples != 1) {
        return std::nullopt;
      }
      if (HasAlpha(layout)) {
        // Gray with alpha below 8 bits has no direct path. It falls to the RGBA reader instead.
        return bits >= 8 ? std::optional(PixelFormat::Argb) : std::nullopt;
      }
      return PixelFormat::Gray;
    case PHOTOMETRIC_PALETTE:
      // Palette depth stays at 8 bits or below, so ReadPalette's table has at most 256 entries.
      return colourSamples == 1 && bits <= 8 && layout.extraSamples == 0
                 ? std::optional(PixelFormat::Indexed)
                 : std::nullopt;
    case PHOTOMETRIC_RGB:
      // RGB is read directly only at 8 or 16 bits.
      if (colourSamples != 3 || bits < 8) {
        return std::nullopt;
      }
      return HasAlpha(layout) ? PixelFormat::Argb : PixelFormat::Rgb;
    default:
      return std::nullopt;
  }
}

// Divides by alpha with rounding and clamps to 255. For example, value 64 at alpha 128 gives
// (16320 + 64) / 128 = 128. Zero alpha gives black.
std::uint8_t Unpremultiply(std::uint32_t value, std::uint32_t alpha) {
  if (alpha == 0) {
    return 0;
  }
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}

// Sample s of a row with `bits` per sample, scaled to 8 bits.
std::uint8_t SampleAt(const std::uint8_t* row, std::size_t s, std::uint16_t bits, bool scale) {
  switch (bits) {
    case 16: {
      std::uint16_t value = 0;
      std::memcpy(&value, row + 2 * s, 2);  // libtiff hands out native byte order
      // Divides by about 257 with rounding: 65535 maps to 255 and 0 maps to 0.
      return static_cast<std::uint8_t>((value * 255u + 32895u) >> 16);
    }
    case 8:
      return row[s];
    default: {
      // Sub-byte samples are packed from the high bit down. With 4 bits, sample 3 starts at bit
      // 12, so it is byte 1 with shift 0, the low nibble. When scaled, 2-bit value 2 becomes 2 *
      // 255 / 3 = 170. Palette indexes are left unscaled.
      const std::size_t bit = s * bits;
      const unsigned shift = 8u - bits - static_cast<unsigned>(bit % 8);
      const unsigned maximum = (1u << bits) - 1;
      const unsigned value = (row[bit / 8] >> shift) & maximum;
      return static_cast<std::uint8_t>(scale ? value * 255 / maximum : value);
    }
  }
}

// Pixels are interleaved at samplesPerPixel samples each, so extra samples after the first alpha
// are stepped over. Alpha is the sample just after the colour samples. Gray with alpha copies its
// one colour sample into all three channels. Min-is-white inversion happens before
// unpremultiplying.
void ConvertRow(const std::uint8_t* in, const TiffLayout& layout, PixelFormat format,
                std::uint8_t* out, std::uint32_t width) {
  const std::uint16_t bits = layout.bitsPerSample;
  const std::size_t spp = layout.samplesPerPixel;
  const bool invert = layout.photometric == PHOTOMETRIC_MINISWHITE;
  const bool premultiplied = layout.firstExtraKind == EXTRASAMPLE_ASSOCALPHA;
  const std::size_t colours = spp - layout.extraSamples;
  for (std::uint32_t x = 0; x < width; ++x) {
    const std::size_t first = x * spp;
    switch (format) {
      case PixelFormat::Indexed:
        out[x] = SampleAt(in, first, bits, false);
        break;
      case PixelFormat::Gray: {
        const std::uint8_t value = SampleAt(in, first, bits, true);
        out[x] = invert ? static_cast<std::uint8_t>(255 - value) : value;
        break;
      }
      case PixelFormat::Rgb:
        for (std::size_t c = 0; c < 3; ++c) {
          out[3 * std::size_t{x} + c] = SampleAt(in, first + c, bits, true);
        }
        break;
      case PixelFormat::Argb: {
        std::uint8_t* pixel = out + 4 * std::size_t{x};
        const std::uint8_t alpha = SampleAt(in, first + colours, bits, true);
        for (std::size_t c = 0; c < 3; ++c) {
          std::uint8_t value = SampleAt(in, first + (colours == 1 ? 0 : c), bits, true);
          if (invert) {
            value = static_cast<std::uint8_t>(255 - value);
          }
          pixel[c] = premultiplied ? Unpremultiply(value, alpha) : value;
        }
        pixel[3] = alpha;
        break;
      }
    }
  }
}

// The colour map has 2^bits entries per channel. Sixteen-bit entries are taken by their high byte,
// so 0xFF00 becomes 255. When every entry fits in 8 bits, they are used as they are. Every entry
// is opaque.
bool ReadPalette(TIFF* tiff, std::uint16_t bits, Bitmap& bitmap) {
  std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) {
    return false;
  }
  const std::size_t count = std::size_t{1} << bits;
  // Some writers store 8-bit values in the 16-bit colour map.
  bool eightBit = true;
  for (std::size_t i = 0; i < count; ++i) {
    if (red[i] > 255 || green[i] > 255 || blue[i] > 255) {
      eightBit = false;
      break;
    }
  }
  const unsigned shift = eightBit ? 0 : 8;
  bitmap.palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    bitmap.palette[i] = {static_cast<std::uint8_t>(red[i] >> shift),
                         static_cast<std::uint8_t>(green[i] >> shift),
                         static_cast<std::uint8_t>(blue[i] >> shift), 255};
  }
  return true;
}

bool ReadRows(TIFF* tiff, const TiffLayout& layout, Bitmap& bitmap) {
  // ConvertRow reads `needed` bytes from each scanline, so a scanline shorter than that is refused
  // before any row is read. For example, 10 pixels of three 16-bit samples need 480 bits, which is
  // 60 bytes.
  const tmsize_t scanlineSize = TIFFScanlineSize(tiff);
  const std::uint64_t needed =
      (std::uint64_t{layout.width} * layout.samplesPerPixel * layout.bitsPerSample + 7) / 8;
  if (scanlineSize <= 0 || static_cast<std::uint64_t>(scanlineSize) < needed) {
    return false;
  }
  std::vector<std::uint8_t> scanline(static_cast<std::size_t>(scanlineSize));
  const std::size_t rowBytes = RowBytes(bitmap);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    // Rows are read one by one into a single reused buffer. Each row is converted straight into
    // its place in the bitmap.
    if (TIFFReadScanline(tiff, scanline.data(), y, 0) < 0) {
      return false;
    }
    ConvertRow(scanline.data(), layout, bitmap.format, bitmap.pixels.data() + y * rowBytes,
               layout.width);
  }
  return true;
}

// libtiff's RGBA reader handles every other layout; it premultiplies alpha, which is undone here.
bool ReadThroughRgba(TIFF* tiff, const TiffLayout& layout, Bitmap& bitmap) {
  // The raster packs red into each word's low byte. On a little-endian host that puts the bytes in
  // memory as R, G, B, A, which matches the bitmap's byte order.
  static_assert(std::endian::native == std::endian::little,
                "the RGBA raster is read as R, G, B, A bytes");
  std::array<char, 1024> message{};
  if (!TIFFRGBAImageOK(tiff, message.data())) {
    return false;
  }
  TIFFRGBAImage image{};
  if (!TIFFRGBAImageBegin(&image, tiff, 0, message.data())) {
    return false;
  }
  // Asking for the stored orientation keeps the rows as stored; MakeUpright turns them later.
  image.req_orientation = image.orientation;
  const bool alpha = image.alpha != 0;
  // The RGBA reader always yields four bytes a pixel. The buffer is therefore allocated as Argb,
  // with room for width x height words, before anything is read.
  if (!AllocatePixels(bitmap, layout.width, layout.height, PixelFormat::Argb)) {
    TIFFRGBAImageEnd(&image);
    return false;
  }
  // The raster is 32-bit words; vector storage is suitably aligned for them.
  auto* raster = reinterpret_cast<std::uint32_t*>(bitmap.pixels.data());
  const int read = TIFFRGBAImageGet(&image, raster, layout.width, layout.height);
  // The image state is released whether or not the read succeeded.
  TIFFRGBAImageEnd(&image);
  if (!read) {
    return false;
  }
  std::uint8_t* pixels = bitmap.pixels.data();
  const std::size_t count = std::size_t{layout.width} * layout.height;
  // Only pictures the RGBA reader reports as having alpha keep the fourth byte. Their colours are
  // unpremultiplied using that alpha.
  if (alpha) {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t* p = pixels + 4 * i;
      for (std::size_t c = 0; c < 3; ++c) {
        p[c] = Unpremultiply(p[c], p[3]);
      }
    }
    return true;
  }
  // Each destination 3i lies at or before its source 4i, so working front to back never overwrites
  // a pixel not yet moved. The ranges overlap for the first pixels, which is why memmove is used.
  for (std::size_t i = 0; i < count; ++i) {  // compact to RGB in place, front to back
    std::memmove(pixels + 3 * i, pixels + 4 * i, 3);
  }
  bitmap.format = PixelFormat::Rgb;
  // Dropping the unused quarter of the buffer leaves it at RowBytes for Rgb.
  bitmap.pixels.resize(count * 3);
  bitmap.pixels.shrink_to_fit();
  return true;
}

void ReadColourProfile(TIFF* tiff, Bitmap& bitmap) {
  std::uint32_t length = 0;
  void* profile = nullptr;
  // The profile is copied only when the tag is present and non-empty.
  if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length > 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(profile);
    bitmap.iccProfile.assign(bytes, bytes + length);
  }
}

}  // namespace

bool DecodeTiff(FileBytes file, Bitmap& bitmap) {
  // The file's structure is checked here, before libtiff opens it.
  if (!TiffStructureIsSound(file)) {
    return false;
  }
  TiffMemoryStream stream;
  stream.input = file;
  const TiffHandle tiff = OpenTiffForReading(stream);
  TiffLayout layout;
  if (!tiff || !ReadLayout(tiff.get(), layout) || layout.samplesPerPixel == 0 ||
      layout.extraSamples >= layout.samplesPerPixel) {
    return false;
  }
  // Stored row bytes are rounded up to whole bytes, then multiplied by the height. For example,
  // 1000 x 1000 pixels of 8-bit RGB is 3,000,000 bytes. Uncompressed, that needs a file at least
  // that large; with Deflate, at least about 2907 bytes.
  const std::uint64_t storedBytes =
      (std::uint64_t{layout.width} * layout.samplesPerPixel * layout.bitsPerSample + 7) / 8 *
      layout.height;
  const std::uint64_t expansion = MaxExpansion(layout.compression);
  // The limit is checked at four bytes a pixel because the RGBA path allocates at that size
  // whatever the direct format would be.
  if (!WithinDecodeLimit(layout.width, layout.height, PixelFormat::Argb) ||
      (expansion != 0 && storedBytes > expansion * file.size())) {
    return false;
  }
  const std::optional<PixelFormat> direct = DirectFormat(layout);
  if (direct) {
    // The palette is read before the pixels are allocated. If it is missing, an indexed file fails
    // before any allocation.
    if ((*direct == PixelFormat::Indexed &&
         !ReadPalette(tiff.get(), layout.bitsPerSample, bitmap)) ||
        !AllocatePixels(bitmap, layout.width, layout.height, *direct) ||
        !ReadRows(tiff.get(), layout, bitmap)) {
      return false;
    }
  } else if (!ReadThroughRgba(tiff.get(), layout, bitmap)) {
    return false;
  }
  // The stream's failed flag is checked after all reading. A failure it recorded rejects the
  // picture even when the reader calls returned success.
  if (stream.failed) {
    return false;
  }
  ReadColourProfile(tiff.get(), bitmap);
  // Both paths leave the rows in stored order, so the stored orientation is applied here once.
  MakeUpright(bitmap, layout.orientation);
  return true;
}

}  // namespace rt::picture
