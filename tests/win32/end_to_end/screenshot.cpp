/*
 * Saves a window's screenshot as a PNG: it redraws the window, waits, copies the screen pixels
 * under its rectangle into a 32-bit BMP built in memory, transcodes that to PNG and writes it into
 * the build's screenshot folder, replacing any file of the same name.
 */
#include "end_to_end/screenshot.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/bytes.h"
#include "runtime/files.h"
#include "transcode/transcode_picture.h"

namespace end_to_end {
namespace {

constexpr std::int32_t kPngFormatCode = 5;

// Writes `value` little-endian in `size` bytes; 0x0102 with size 4 gives 02 01 00 00.
void Put(rt::Bytes& bytes, std::uint32_t value, int size) {
  for (int byte = 0; byte < size; ++byte) {
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
  }
}

// The pixels of a screen rectangle as a 32-bit BMP file.
rt::Bytes GrabScreen(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  rt::Bytes bmp;
  // An empty or inverted rectangle gives empty bytes, so the transcoding step gets no picture.
  if (width <= 0 || height <= 0) {
    return bmp;
  }
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP picture = ::CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ before = ::SelectObject(memory, picture);
  ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ::SelectObject(memory, before);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as a BMP file stores it
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // A 100 by 50 window gives 20000 pixel bytes and a file size of 14 + 40 + 20000 = 20054.
  const auto pixelBytes = static_cast<std::uint32_t>(width * height * 4);
  bmp = {'B', 'M'};
  Put(bmp, 14 + sizeof header + pixelBytes, 4);
  Put(bmp, 0, 4);
  Put(bmp, 14 + sizeof header, 4);
  const auto* const headerBytes = reinterpret_cast<const std::uint8_t*>(&header);
  bmp.insert(bmp.end(), headerBytes, headerBytes + sizeof header);
  const std::size_t pixelsAt = bmp.size();
  bmp.resize(pixelsAt + pixelBytes);
  BITMAPINFO info{};
  info.bmiHeader = header;
  // GetDIBits writes the rows straight into the buffer after the headers, in the layout the header
  // describes.
  const int rows = ::GetDIBits(memory, picture, 0, static_cast<UINT>(height), bmp.data() + pixelsAt,
                               &info, DIB_RGB_COLORS);
  ::DeleteObject(picture);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  // A short copy empties the result rather than leaving a partly filled picture.
  if (rows != height) {
    bmp.clear();
  }
  return bmp;
}

}  // namespace

bool SaveScreenshot(HWND window, const std::string& name) {
  // The window has painted itself once its queue is idle.
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RECT area{};
  if (::GetWindowRect(window, &area) == FALSE) {
    return false;
  }
  rt::Bytes png;
  if (!TranscodePicture(GrabScreen(area), kPngFormatCode, png)) {
    return false;
  }
  const std::string folder = PICBATCH_SCREENSHOTS;
  std::filesystem::create_directories(folder);
  const std::string path = folder + "\\" + name + ".png";
  // WriteNewFile reports NameTaken for an existing file, so an earlier shot of this name is
  // removed first.
  std::filesystem::remove(path);
  return rt::WriteNewFile(path, png) == rt::NewFileResult::Written;
}

}  // namespace end_to_end
