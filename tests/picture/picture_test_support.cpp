/*
 * Supplies the picture codec tests with fixture files from the PICTURE_FIXTURES directory, the
 * parsed MANIFEST of expected decodes, and ways to compare pictures. ToRgba turns a decoded bitmap
 * of any pixel format into one RGBA byte layout. Those bytes can then be measured against each
 * other, or against RGBA from libpng or libtiff, with MaxDifference, Psnr and OnWhite. LentCores
 * lends runtime cores for a scope, and AllBack checks that exactly the lent count can be borrowed
 * again.
 */
#include "picture_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "runtime/spare_cores.h"

namespace picture_test {

using rt::picture::Bitmap;
using rt::picture::PixelFormat;

// PICTURE_FIXTURES must be defined by the build; the name is joined to it with no check that the
// file exists.
std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(PICTURE_FIXTURES) / name;
}

Bytes ReadFile(const std::filesystem::path& path) {
  // A missing or unreadable file leaves the stream failed, so the iterator pair below is empty and
  // an empty Bytes comes back instead of an error; DecodeFixture checks for that.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadFixture(const std::string& name) {
  return ReadFile(FixturePath(name));
}

std::vector<FixtureCase> LoadManifest() {
  std::vector<FixtureCase> cases;
  std::ifstream in(FixturePath("MANIFEST"));
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are skipped as comments.
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::istringstream fields(line);
    FixtureCase c{};
    std::string format;
    // Fields are whitespace separated in this order; on a short line, strings left unread stay
    // empty and a failed number extraction stores zero.
    fields >> c.file >> format >> c.tolerance >> c.reference >> c.width >> c.height;
    // Any word other than indexed, gray or rgb, a misspelling included, falls through to Argb.
    c.format = format == "indexed" ? PixelFormat::Indexed
               : format == "gray"  ? PixelFormat::Gray
               : format == "rgb"   ? PixelFormat::Rgb
                                   : PixelFormat::Argb;
    cases.push_back(c);
  }
  return cases;
}

std::string CaseName(const std::string& file) {
  std::string name;
  for (const char c : file) {
    // The cast avoids passing a negative char to isalnum; "a-b.png" becomes "a_b_png", so "a.b"
    // and "a-b" give the same name.
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

Bitmap DecodeFixture(const std::string& name) {
  Bitmap bitmap;
  const Bytes file = ReadFixture(name);
  // EXPECT rather than ASSERT: a failure is recorded but the test goes on with whatever state
  // DecodePicture left in the bitmap.
  EXPECT_FALSE(file.empty()) << name;
  EXPECT_TRUE(rt::picture::DecodePicture(file, bitmap)) << name;
  return bitmap;
}

Bytes ToRgba(const Bitmap& bitmap) {
  // Widening width to size_t before multiplying computes the pixel count in size_t rather than in
  // the narrower field type.
  const std::size_t count = std::size_t{bitmap.width} * bitmap.height;
  Bytes rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* out = rgba.data() + 4 * i;
    // Pixels are read as tightly packed with no row padding: index i for one byte per pixel, 3 * i
    // for Rgb, 4 * i for Argb.
    const std::uint8_t* in = bitmap.pixels.data();
    switch (bitmap.format) {
      case PixelFormat::Indexed: {
        // at() throws std::out_of_range for an index past the palette, so a bad index fails the
        // test instead of reading past the table.
        const auto& entry = bitmap.palette.at(in[i]);
        out[0] = entry.red;
        out[1] = entry.green;
        out[2] = entry.blue;
        out[3] = entry.alpha;
        break;
      }
      case PixelFormat::Gray:
        out[0] = out[1] = out[2] = in[i];
        out[3] = 255;
        break;
      case PixelFormat::Rgb:
        std::copy_n(in + 3 * i, 3, out);
        out[3] = 255;
        break;
      case PixelFormat::Argb:
        // Argb bytes are copied four at a time in stored order, with no reordering.
        std::copy_n(in + 4 * i, 4, out);
        break;
    }
  }
  return rgba;
}

int MaxDifference(const Bytes& rgbaA, const Bytes& rgbaB) {
  if (rgbaA.size() != rgbaB.size()) {
    // 256 is one more than any channel difference can be, so mismatched sizes exceed every
    // tolerance up to 255.
    return 256;
  }
  int largest = 0;
  for (std::size_t i = 0; i < rgbaA.size(); i += 4) {
    const bool bothClear = rgbaA[i + 3] == 0 && rgbaB[i + 3] == 0;
    // Where both alphas are 0, only channel 3 is compared, and it is equal; e.g. (10,20,30,0)
    // against (200,0,0,0) adds 0.
    for (std::size_t c = bothClear ? 3 : 0; c < 4; ++c) {
      largest = std::max(largest, std::abs(int{rgbaA[i + c]} - int{rgbaB[i + c]}));
    }
  }
  return largest;
}

double Psnr(const Bytes& rgbaA, const Bytes& rgbaB) {
  if (rgbaA.size() != rgbaB.size() || rgbaA.empty()) {
    // Mismatched or empty inputs give 0 dB rather than dividing by zero below.
    return 0;
  }
  double squares = 0;
  for (std::size_t i = 0; i < rgbaA.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      const double d = static_cast<double>(rgbaA[i + c]) - static_cast<double>(rgbaB[i + c]);
      squares += d * d;
    }
  }
  // size / 4 pixels times 3 channels is the number of squares summed; two pixels give 8 / 4 * 3 =
  // 6.
  const double meanSquare = squares / static_cast<double>(rgbaA.size()) / 4 * 3;
  // Identical colour returns 99 dB in place of an infinite ratio; one pixel off by 255 in every
  // channel gives mean square 65025 and 0 dB.
  return meanSquare == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

Bytes OnWhite(const Bytes& rgba) {
  Bytes out(rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Blends over white with rounding: colour 0 at alpha 128 gives (0 + 255 * 127 + 127) / 255 =
      // 127, and alpha 255 returns the channel unchanged.
      out[i + c] =
          static_cast<std::uint8_t>((rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    out[i + 3] = 255;
  }
  return out;
}

Bytes ReadWithLibpng(const Bytes& file) {
  png_image image{};
  // The simplified libpng API needs a zeroed png_image with its version set before begin_read.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    return {};
  }
  // Setting the format after the header has been read asks libpng to convert any stored layout to
  // 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means packed rows of width * 4 bytes; a failure drops the buffer and returns
  // empty.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    return {};
  }
  return rgba;
}

Bytes ReadWithLibtiff(const Bytes& file) {
  // One file per test, as ctest runs tests in parallel.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = testing::TempDir() +
                           CaseName(std::string(test->test_suite_name()) + "_" + test->name()) +
                           ".tif";
  // The temporary stream is flushed and closed at the end of this statement, before TIFFOpen reads
  // the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The deleter closes the handle on every return below; a null handle from TIFFOpen is never
  // passed to it.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  std::uint32_t width = 0, height = 0;
  if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height)) {
    return {};
  }
  std::filesystem::remove(path);  // the open handle keeps the data
  std::vector<std::uint32_t> raster(std::size_t{width} * height);
  // ORIENTATION_TOPLEFT gives rows top first, in the same order as the other readers; the final 0
  // tells libtiff not to stop at the first error.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT,
                                 0)) {
    return {};
  }
  Bytes rgba;
  for (const std::uint32_t pixel : raster) {
    // TIFFGetR to TIFFGetA unpack each 32-bit raster word, so rgba grows by four bytes per pixel
    // in raster order.
    rgba.insert(
        rgba.end(),
        {static_cast<std::uint8_t>(TIFFGetR(pixel)), static_cast<std::uint8_t>(TIFFGetG(pixel)),
         static_cast<std::uint8_t>(TIFFGetB(pixel)), static_cast<std::uint8_t>(TIFFGetA(pixel))});
  }
  return rgba;
}

// The destructor takes back the same count_, so lending and taking back pair up over the object's
// scope.
LentCores::LentCores(int count) : count_(count) {
  rt::LendCores(count);
}

LentCores::~LentCores() {
  rt::TakeBackCores(count_);
}

bool LentCores::AllBack() const {
  // Asks for one more core than was lent; the result counts only when exactly count_ come back,
  // e.g. 2 out of a request for 3. Returning them at once leaves the pool as it was.
  const int borrowed = rt::BorrowSpareCores(count_ + 1);
  rt::ReturnSpareCores(borrowed);
  return borrowed == count_;
}

}  // namespace picture_test
