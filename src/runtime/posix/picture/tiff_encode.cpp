// TIFF encoding through libtiff: LZW strips of about 256 KiB, with the horizontal predictor for
// colours. A picture of several strips borrows cores other conversions lend: each helper
// compresses strips on its own through a scratch TIFF in memory that holds one strip with the
// same tags, and the calling thread writes them into the file in order as they are, so the file
// is the one libtiff writes alone, however many cores helped.
#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/parallel_pieces.h"
#include "runtime/posix/picture/pixel_buffer.h"
#include "runtime/posix/picture/pixel_convert.h"
#include "runtime/posix/picture/tiff_io.h"

namespace rt::picture {
namespace {

constexpr std::size_t kStripTarget = std::size_t{256} * 1024;

std::uint32_t RowsPerStrip(const Bitmap& bitmap) {
  const std::size_t rows = std::max<std::size_t>(1, kStripTarget / RowBytes(bitmap));
  return static_cast<std::uint32_t>(std::min<std::size_t>(rows, bitmap.height));
}

// The tags of a file holding `height` rows of the bitmap.
bool WriteTags(TIFF* tiff, const Bitmap& bitmap, std::uint32_t height) {
  const bool indexed = bitmap.format == PixelFormat::Indexed;
  const std::uint16_t samples = static_cast<std::uint16_t>(BytesPerPixel(bitmap.format));
  const std::uint16_t photometric = indexed                              ? PHOTOMETRIC_PALETTE
                                    : bitmap.format == PixelFormat::Gray ? PHOTOMETRIC_MINISBLACK
                                                                         : PHOTOMETRIC_RGB;
  bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, bitmap.width) &&
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples) &&
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric) &&
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // Differences between neighbours compress well for colours, not for palette indexes.
  if (ok && !indexed) {
    ok = TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  }
  if (ok && bitmap.format == PixelFormat::Argb) {
    const std::uint16_t kinds[] = {EXTRASAMPLE_UNASSALPHA};
    ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, kinds);
  }
  if (ok && indexed) {
    std::vector<std::uint16_t> maps(std::size_t{3} * 256, 0);
    for (std::size_t i = 0; i < bitmap.palette.size(); ++i) {
      maps[i] = static_cast<std::uint16_t>(bitmap.palette[i].red * 257);
      maps[256 + i] = static_cast<std::uint16_t>(bitmap.palette[i].green * 257);
      maps[512 + i] = static_cast<std::uint16_t>(bitmap.palette[i].blue * 257);
    }
    ok = TIFFSetField(tiff, TIFFTAG_COLORMAP, maps.data(), maps.data() + 256, maps.data() + 512);
  }
  if (ok && !bitmap.iccProfile.empty()) {
    ok =
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(bitmap.iccProfile.size()),
                     bitmap.iccProfile.data());
  }
  return ok && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::min(RowsPerStrip(bitmap), height));
}

// The strips of one picture, as stored in the bitmap and as libtiff compresses them.
class Strips {
 public:
  explicit Strips(const Bitmap& bitmap)
      : bitmap_(bitmap), rowBytes_(RowBytes(bitmap)), rowsPerStrip_(RowsPerStrip(bitmap)) {}

  std::size_t count() const { return (bitmap_.height + rowsPerStrip_ - 1) / rowsPerStrip_; }

  // Compresses strip `index` into strip `index` of `tiff` (the file, or a scratch file
  // holding that strip alone as strip 0).
  bool Encode(TIFF* tiff, std::size_t index, std::size_t asStrip) const {
    const std::uint32_t firstRow = static_cast<std::uint32_t>(index) * rowsPerStrip_;
    const std::uint32_t rows = RowsIn(index);
    // The predictor rewrites what it is given, so the rows are handed over as a copy.
    const auto from = bitmap_.pixels.begin() + static_cast<std::ptrdiff_t>(firstRow * rowBytes_);
    std::vector<std::uint8_t> copy(from, from + static_cast<std::ptrdiff_t>(rows * rowBytes_));
    return TIFFWriteEncodedStrip(tiff, static_cast<std::uint32_t>(asStrip), copy.data(),
                                 static_cast<tmsize_t>(copy.size())) >= 0;
  }

  // Strip `index` compressed apart from the file, as it would be stored in it.
  bool CompressAlone(std::size_t index, Output& compressed) const {
    Output scratch;
    TiffMemoryStream stream;
    stream.output = &scratch;
    const TiffHandle tiff = OpenTiffForWriting(stream);
    if (!tiff || !WriteTags(tiff.get(), bitmap_, RowsIn(index)) || !Encode(tiff.get(), index, 0) ||
        stream.failed) {
      return false;
    }
    const std::uint64_t offset = TIFFGetStrileOffset(tiff.get(), 0);
    const std::uint64_t size = TIFFGetStrileByteCount(tiff.get(), 0);
    if (offset > scratch.size() || size > scratch.size() - offset) {
      return false;
    }
    compressed.assign(scratch.begin() + static_cast<std::ptrdiff_t>(offset),
                      scratch.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return true;
  }

 private:
  std::uint32_t RowsIn(std::size_t index) const {
    const std::size_t firstRow = index * rowsPerStrip_;
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(rowsPerStrip_, bitmap_.height - firstRow));
  }

  const Bitmap& bitmap_;
  const std::size_t rowBytes_;
  const std::uint32_t rowsPerStrip_;
};

bool WriteTiff(const Bitmap& bitmap, Output& file) {
  TiffMemoryStream stream;
  stream.output = &file;
  TiffHandle tiff = OpenTiffForWriting(stream);
  if (!tiff || !WriteTags(tiff.get(), bitmap, bitmap.height)) {
    return false;
  }
  const Strips strips(bitmap);
  std::vector<Output> ahead(strips.count());
  const MakePiece make = [&](std::size_t index) {
    return strips.CompressAlone(index, ahead[index]);
  };
  const TakePiece take = [&](std::size_t index, bool made) {
    if (!made) {
      return strips.Encode(tiff.get(), index, index);
    }
    Output& compressed = ahead[index];
    const bool written =
        TIFFWriteRawStrip(tiff.get(), static_cast<std::uint32_t>(index), compressed.data(),
                          static_cast<tmsize_t>(compressed.size())) >= 0;
    Output().swap(compressed);
    return written;
  };
  if (!TakePiecesInOrder(strips.count(), make, take) || !TIFFWriteDirectory(tiff.get())) {
    return false;
  }
  tiff.reset();
  return !stream.failed;
}

}  // namespace

bool EncodeTiff(const Bitmap& bitmap, Output& file) {
  // A TIFF colour map has no alpha, so a palette with transparency is written as RGBA.
  if (bitmap.format == PixelFormat::Indexed && PaletteHasAlpha(bitmap.palette)) {
    return WriteTiff(ExpandPalette(bitmap), file);
  }
  return WriteTiff(bitmap, file);
}

}  // namespace rt::picture
