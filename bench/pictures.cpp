/*
 * Builds the picture sets. Each picture begins as a JPEG, either read from the photo folder or
 * encoded from a generated bitmap at quality 90. The program's own decoder turns that JPEG into
 * RGB reference pixels. The PNG is encoded from those pixels and written to disk, and heif-enc and
 * cwebp then make the HEIC and WebP files from it, which are read back. The order matters: the
 * reference must exist before the PNG, and the PNG file before the external encoders. One failed
 * picture fails the whole set with an error text.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "child_process.h"
#include "direct_codecs.h"
#include "runtime/files.h"
#include "runtime/posix/picture/picture_codec.h"
#include "synthetic.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kSyntheticJpegQuality = 90;

// The JPEG decoded by our decoder, as RGB whatever it came out as.
bool DecodeReference(const rt::Bytes& jpeg, SourcePicture& picture) {
  rt::picture::Bitmap bitmap;
  if (!rt::picture::DecodePicture(jpeg, bitmap)) {
    return false;
  }
  picture.width = bitmap.width;
  picture.height = bitmap.height;
  // RGB output is taken over as it is, and gray is widened so each value fills three bytes (0x40
  // becomes 40 40 40). Any other pixel format is refused.
  if (bitmap.format == rt::picture::PixelFormat::Rgb) {
    picture.reference = std::move(bitmap.pixels);
    return true;
  }
  if (bitmap.format != rt::picture::PixelFormat::Gray) {
    return false;
  }
  picture.reference.resize(bitmap.pixels.size() * 3);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    std::fill_n(picture.reference.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                bitmap.pixels[i]);
  }
  return true;
}

// Fills the PNG copy from the reference pixels and writes it beside the other sources, then
// makes the HEIC and WebP copies from it with their formats' own encoders.
bool AddPng(const std::string& workFolder, SourcePicture& picture) {
  // A copy of the reference, so the reference stays intact for later comparison.
  const RgbPicture rgb{picture.width, picture.height, picture.reference};
  const std::string stem = workFolder + "/" + picture.name;
  // Both external encoders append to one shared log in the work folder.
  const std::string log = workFolder + "/encoders-stderr.log";
  picture.pngPath = stem + ".png";
  picture.heicPath = stem + ".heic";
  picture.webpPath = stem + ".webp";
  // The chain stops at its first failure. The HEIC and WebP files are read back only after both
  // encoders have succeeded.
  return EncodePngDirect(rgb, picture.png) && WriteFile(picture.pngPath, picture.png) &&
         RunChild({"heif-enc", "-o", picture.heicPath, picture.pngPath}, log).succeeded &&
         RunChild({"cwebp", "-quiet", picture.pngPath, "-o", picture.webpPath}, log).succeeded &&
         ReadFile(picture.heicPath, picture.heic) && ReadFile(picture.webpPath, picture.webp);
}

}  // namespace

// Summed in double so large sets cannot overflow 32 bits. For the synthetic set: 3000×2000 +
// 2400×1600 = 9,840,000 pixels, which is 9.84 MP.
double PictureSet::Megapixels() const {
  double pixels = 0;
  for (const SourcePicture& picture : pictures) {
    pixels += static_cast<double>(picture.width) * picture.height;
  }
  return pixels / 1e6;
}

bool ReadFile(const std::string& path, rt::Bytes& bytes) {
  // An empty file therefore counts as a failed read as well.
  bytes = rt::ReadWholeFile(path);  // empty for a missing or unreadable file
  return !bytes.empty();
}

bool WriteFile(const std::string& path, const rt::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The stream state covers both the open and the write, so either one failing gives false.
  return static_cast<bool>(out);
}

bool LoadPhotographs(const std::string& folder, const std::string& workFolder, std::size_t limit,
                     PictureSet& set, std::string& error) {
  std::vector<fs::path> files;
  std::error_code listError;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, listError)) {
    // Only an exact lowercase ".jpg" extension matches, so ".JPG" or ".jpeg" files are skipped.
    if (entry.is_regular_file() && entry.path().extension() == ".jpg") {
      files.push_back(entry.path());
    }
  }
  // Sorting by path before cutting means the limit keeps the first names. For example, limit 2 of
  // a, b, c keeps a and b.
  std::sort(files.begin(), files.end());
  if (limit != 0 && files.size() > limit) {
    files.resize(limit);
  }
  // A listing error ends the loop early and is reported together with the empty-folder case.
  if (listError || files.empty()) {
    error = "no *.jpg in " + folder;
    return false;
  }
  for (const fs::path& file : files) {
    SourcePicture picture;
    picture.name = file.stem().string();
    picture.jpegPath = file.string();
    if (!ReadFile(picture.jpegPath, picture.jpeg) || !DecodeReference(picture.jpeg, picture) ||
        !AddPng(workFolder, picture)) {
      error = "cannot use " + picture.jpegPath;
      return false;
    }
    set.pictures.push_back(std::move(picture));
  }
  return true;
}

bool MakeSyntheticSet(const std::string& workFolder, PictureSet& set, std::string& error) {
  // Each generated picture is JPEG-encoded, so it passes through the same decode path as a
  // photograph.
  const RgbPicture generated[] = {GradientWithNoise(3000, 2000), FlatGraphics(2400, 1600)};
  const char* const names[] = {"gradient-noise", "flat-graphics"};
  for (std::size_t i = 0; i < std::size(generated); ++i) {
    SourcePicture picture;
    picture.name = names[i];
    picture.jpegPath = workFolder + "/" + picture.name + ".jpg";
    if (!EncodeJpegDirect(generated[i], kSyntheticJpegQuality, picture.jpeg) ||
        !WriteFile(picture.jpegPath, picture.jpeg) || !DecodeReference(picture.jpeg, picture) ||
        !AddPng(workFolder, picture)) {
      error = "cannot make the synthetic picture " + picture.name;
      return false;
    }
    set.pictures.push_back(std::move(picture));
  }
  return true;
}

}  // namespace bench
