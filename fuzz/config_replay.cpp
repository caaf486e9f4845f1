// Replays config fuzzer inputs without libFuzzer, so that the seeds and every saved finding run
// with the tests:
//
//   fuzz_config_replay FOLDER...
//
// Hidden files are skipped. A broken check aborts on the file named last.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "config_input.h"
#include "runtime/files.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_config_replay FOLDER...\n");
    return 2;
  }
  std::size_t replayed = 0;
  for (int argument = 1; argument < argc; ++argument) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[argument], error)) {
      if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
        files.push_back(entry.path());
      }
    }
    if (error) {
      std::fprintf(stderr, "cannot list %s\n", argv[argument]);
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::printf("%s\n", file.c_str());
      std::fflush(stdout);
      fuzz::RunConfigInput(rt::ReadWholeFile(file.string()));
      ++replayed;
    }
  }
  std::printf("%zu inputs replayed\n", replayed);
  return 0;
}
