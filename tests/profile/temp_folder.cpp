/*
 * Helpers behind the profile tests: they put exact bytes into a file, read them back, list a
 * folder and run one profile read into a buffer prefilled with a marker byte. Write and read
 * problems are reported with ADD_FAILURE, which marks the test failed but lets it go on, so a case
 * still reaches its other checks.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace profile_test {

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  // Binary mode keeps the bytes as given, with no newline translation, and trunc drops whatever
  // the file held before.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    ADD_FAILURE() << "cannot write " << path;
  }
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a missing path yield nothing instead of throwing; a folder at
  // the path is not a regular file and also yields nothing.
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  // The string is sized to the whole file up front so one read fills it.
  std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
  }
  return bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorting makes the list comparable, as directory_iterator gives no order.
  std::sort(names.begin(), names.end());
  return names;
}

ReadResult ReadInto(std::size_t bufferSize, rt::ProfileName section, rt::ProfileName key,
                    std::string_view defaultValue, const std::string& path) {
  ReadResult result;
  // Every byte starts as 0x0C, so a tail the read never wrote stays 0x0C and is told apart from a
  // zero it wrote.
  result.buffer.assign(bufferSize, '\x0C');
  // The count is whatever ReadProfileValue returns; the buffer is handed over at its full
  // prefilled size.
  result.count = rt::ReadProfileValue(section, key, defaultValue, result.buffer, path);
  return result;
}

}  // namespace profile_test
