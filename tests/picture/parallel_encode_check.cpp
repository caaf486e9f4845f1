// What lent cores do for one large picture: the wall time of encoding a 24-megapixel picture to
// PNG and to TIFF alone and with one lent core, and on real photographs how much larger the
// PNG's independent blocks make the file than one plain stream. A measurement that prints its
// figures; it fails only when a file differs with the number of cores lent or the blocks cost
// more than a hundredth of the file, never on time.
//
//   parallel_encode_check [PHOTO_FOLDER [WRITE_FOLDER]]
//
// PHOTO_FOLDER (Debian's mate-backgrounds by default) gives the photographs; the 24-megapixel
// picture is the first of them scaled up, with a little noise such as a camera's sensor leaves.
// WRITE_FOLDER, when given, gets every file written, for other readers to check.
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "png_stream.h"
#include "runtime/posix/picture/picture_codec.h"
#include "runtime/spare_cores.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rt::picture::Bitmap;
using rt::picture::Encoder;

constexpr double kMostBlockCost = 1.01;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& folder, const std::string& name, const Bytes& bytes) {
  if (!folder.empty()) {
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
}

struct Timed {
  Bytes file;
  double milliseconds = 0;
  double cpuMilliseconds = 0;  // of every thread: how many cores did the work
  bool encoded = false;
};

double ProcessCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The best of `runs` encodings with `cores` lent (a shared machine only ever slows one down).
Timed Encode(const Bitmap& bitmap, Encoder encoder, int cores, int runs) {
  Timed timed;
  rt::LendCores(cores);
  for (int run = 0; run < runs; ++run) {
    Bytes file;
    const double cpuStart = ProcessCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    const bool encoded = rt::picture::EncodePicture(bitmap, encoder, file);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (run == 0 || milliseconds < timed.milliseconds) {
      timed.milliseconds = milliseconds;
      timed.cpuMilliseconds = ProcessCpuMilliseconds() - cpuStart;
    }
    timed.encoded = encoded;
    timed.file = std::move(file);
  }
  rt::TakeBackCores(cores);
  return timed;
}

// The PNG's size had its picture data been one plain stream, as a one-block picture's is.
std::size_t OneStreamSize(const Bitmap& bitmap, const Bytes& png) {
  const std::size_t samples = bitmap.format == rt::picture::PixelFormat::Argb  ? 4
                              : bitmap.format == rt::picture::PixelFormat::Rgb ? 3
                                                                               : 1;
  const std::size_t filteredBytes = (std::size_t{bitmap.width} * samples + 1) * bitmap.height;
  const Bytes data = picture_test::PngPictureData(png);
  Bytes filtered;
  if (!picture_test::InflatesToExactly(data, filteredBytes, filtered)) {
    return 0;
  }
  return png.size() - data.size() +
         picture_test::PlainStream(filtered, picture_test::StatedStrategy(data)).size();
}

// Bilinear scaling of an RGB picture, plus noise of up to 2 either way.
Bitmap ScaledUp(const Bitmap& source, std::uint32_t width, std::uint32_t height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  out.format = rt::picture::PixelFormat::Rgb;
  out.pixels.resize(std::size_t{width} * height * 3);
  std::uint32_t noise = 1;
  for (std::uint32_t y = 0; y < height; ++y) {
    const double sy = (y + 0.5) * source.height / height - 0.5;
    const std::uint32_t y0 = static_cast<std::uint32_t>(std::clamp(sy, 0.0, source.height - 1.0));
    const std::uint32_t y1 = std::min(y0 + 1, source.height - 1);
    const double fy = std::clamp(sy - y0, 0.0, 1.0);
    for (std::uint32_t x = 0; x < width; ++x) {
      const double sx = (x + 0.5) * source.width / width - 0.5;
      const std::uint32_t x0 = static_cast<std::uint32_t>(std::clamp(sx, 0.0, source.width - 1.0));
      const std::uint32_t x1 = std::min(x0 + 1, source.width - 1);
      const double fx = std::clamp(sx - x0, 0.0, 1.0);
      for (std::size_t c = 0; c < 3; ++c) {
        const auto at = [&](std::uint32_t px, std::uint32_t py) {
          return static_cast<double>(source.pixels[(std::size_t{py} * source.width + px) * 3 + c]);
        };
        const double value = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                             (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
        noise = noise * 1103515245u + 12345u;
        const double noisy = value + static_cast<double>(noise >> 30) - 1.5;
        out.pixels[(std::size_t{y} * width + x) * 3 + c] =
            static_cast<std::uint8_t>(std::clamp(noisy + 0.5, 0.0, 255.0));
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string photoFolder = argc > 1 ? argv[1] : "/usr/share/backgrounds/mate/nature";
  const std::string writeFolder = argc > 2 ? argv[2] : "";
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(photoFolder, error)) {
    if (entry.path().extension() == ".jpg") {
      photos.push_back(entry.path());
    }
  }
  std::sort(photos.begin(), photos.end());
  if (photos.empty()) {
    std::printf("no photographs in %s (Debian package mate-backgrounds)\n", photoFolder.c_str());
    return 1;
  }
  bool fine = true;

  std::printf("%-18s %11s | %10s %10s %7s | %10s %7s\n", "photograph", "size", "PNG", "one stream",
              "ratio", "TIFF", "same");
  Bitmap first;
  for (const std::filesystem::path& photo : photos) {
    Bitmap bitmap;
    if (!rt::picture::DecodePicture(ReadFile(photo), bitmap) ||
        bitmap.format != rt::picture::PixelFormat::Rgb) {
      std::printf("%-18s does not decode to RGB\n", photo.filename().c_str());
      fine = false;
      continue;
    }
    const Timed png = Encode(bitmap, Encoder::Png, 0, 1);
    const Timed pngHelped = Encode(bitmap, Encoder::Png, 1, 1);
    const Timed tiff = Encode(bitmap, Encoder::Tiff, 0, 1);
    const Timed tiffHelped = Encode(bitmap, Encoder::Tiff, 1, 1);
    const std::size_t oneStream = OneStreamSize(bitmap, png.file);
    const double ratio =
        oneStream == 0 ? 0 : static_cast<double>(png.file.size()) / static_cast<double>(oneStream);
    const bool same =
        png.encoded && tiff.encoded && png.file == pngHelped.file && tiff.file == tiffHelped.file;
    fine = fine && same && oneStream != 0 && ratio <= kMostBlockCost;
    std::printf("%-18s %5ux%-5u | %10zu %10zu %7.4f | %10zu %7s\n", photo.filename().c_str(),
                bitmap.width, bitmap.height, png.file.size(), oneStream, ratio, tiff.file.size(),
                same ? "yes" : "NO");
    WriteFile(writeFolder, photo.stem().string() + ".png", png.file);
    WriteFile(writeFolder, photo.stem().string() + ".tif", tiff.file);
    if (first.pixels.empty()) {
      first = std::move(bitmap);
    }
  }
  if (first.pixels.empty()) {
    return 1;
  }

  const Bitmap large = ScaledUp(first, 6000, 4000);
  // Other work on the machine takes lent cores too: the load says how free they were.
  std::string load = "?";
  std::ifstream("/proc/loadavg") >> load;
  std::printf("\n24 megapixels (%ux%u, from %s), best of 2, load average %s on %u cores:\n",
              large.width, large.height, photos.front().filename().c_str(), load.c_str(),
              std::thread::hardware_concurrency());
  std::printf("%-6s %9s %15s %8s %12s %10s %5s\n", "format", "alone ms", "1 lent: ms (cpu)",
              "speed-up", "bytes", "one stream", "same");
  for (const Encoder encoder : {Encoder::Png, Encoder::Tiff}) {
    const bool isPng = encoder == Encoder::Png;
    const Timed alone = Encode(large, encoder, 0, 2);
    const Timed helped = Encode(large, encoder, 1, 2);
    const bool same = alone.encoded && alone.file == helped.file;
    const std::size_t oneStream = isPng ? OneStreamSize(large, alone.file) : alone.file.size();
    fine =
        fine && same && oneStream != 0 &&
        static_cast<double>(alone.file.size()) <= kMostBlockCost * static_cast<double>(oneStream);
    std::printf("%-6s %9.0f %7.0f (%5.0f) %8.2f %12zu %10zu %5s\n", isPng ? "PNG" : "TIFF",
                alone.milliseconds, helped.milliseconds, helped.cpuMilliseconds,
                alone.milliseconds / helped.milliseconds, alone.file.size(), oneStream,
                same ? "yes" : "NO");
    WriteFile(writeFolder, isPng ? "large.png" : "large.tif", alone.file);
  }
  return fine ? 0 : 1;
}
