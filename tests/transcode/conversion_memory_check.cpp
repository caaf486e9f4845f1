// How much memory and time one conversion of a crafted file takes, each measured in a fresh
// process: files of every format whose headers claim far more than they hold (a chunk, marker,
// strip or block longer than the file, a picture of 16000 x 16000 pixels in a few hundred
// bytes). Every one must fail, and none may take 64 MiB or more at its peak. Prints a line per
// file with the figures; the time is reported, not judged.
//
//   conversion_memory_check           crafts the files, measures each, exits 1 on a breach
//   conversion_memory_check --convert FILE    (the measured process) converts one file
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "support/crafted_pictures.h"
#include "support/process_status.h"
#include "transcode/transcode_picture.h"

namespace {

constexpr long kBoundKib = 64L * 1024;

// The measured process: converts FILE to PNG and prints "converted grown_kib rss_kib micros".
int Convert(const char* path) {
  const rt::Bytes input = rt::ReadWholeFile(path);
  rt::Bytes output;
  // The peak of the address space (VmPeak) counts memory taken and never touched too.
  const long before = testing_support::ProcessStatusKib("VmSize");
  const auto start = std::chrono::steady_clock::now();
  const bool converted = TranscodePicture(input, 5, output);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%d %ld %ld %lld\n", converted ? 1 : 0,
              testing_support::ProcessStatusKib("VmPeak") - before, usage.ru_maxrss,
              static_cast<long long>(micros));
  return 0;
}

struct Figures {
  bool converted = false;
  long grownKib = -1;
  long rssKib = -1;
  long long micros = -1;
};

bool Measure(const std::string& self, const std::string& file, Figures& figures) {
  std::array<int, 2> pipeFds{};
  if (::pipe(pipeFds.data()) != 0) {
    return false;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::execl(self.c_str(), self.c_str(), "--convert", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string text;
  std::array<char, 256> buffer{};
  for (ssize_t got; (got = ::read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return false;
  }
  int converted = 0;
  if (std::sscanf(text.c_str(), "%d %ld %ld %lld", &converted, &figures.grownKib, &figures.rssKib,
                  &figures.micros) != 4) {
    return false;
  }
  figures.converted = converted != 0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--convert") {
    return Convert(argv[2]);
  }
  const std::string self = argv[0];
  char folderTemplate[] = "/tmp/picbatch-memory-XXXXXX";
  const char* const folder = ::mkdtemp(folderTemplate);
  if (folder == nullptr) {
    return 2;
  }
  bool breached = false;
  std::printf("%-34s %8s %12s %10s %9s\n", "crafted file", "bytes", "peak MiB", "RSS MiB", "ms");
  for (const testing_support::CraftedPicture& crafted : testing_support::CraftedPictures()) {
    const std::string path = std::string(folder) + "/" + crafted.name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(crafted.bytes.data()),
               static_cast<std::streamsize>(crafted.bytes.size()));
    Figures figures;
    const bool measured = Measure(self, path, figures);
    const bool fine = measured && !figures.converted && figures.grownKib < kBoundKib;
    breached = breached || !fine;
    std::printf("%-34s %8zu %12.1f %10.1f %9.1f  %s\n", crafted.name.c_str(), crafted.bytes.size(),
                static_cast<double>(figures.grownKib) / 1024.0,
                static_cast<double>(figures.rssKib) / 1024.0,
                static_cast<double>(figures.micros) / 1000.0,
                !measured           ? "FAILED TO MEASURE"
                : figures.converted ? "CONVERTED (must fail)"
                : fine              ? "fails within bound"
                                    : "OVER 64 MiB");
    ::unlink(path.c_str());
  }
  ::rmdir(folder);
  return breached ? 1 : 0;
}
