// Memory that runs out: during one conversion it fails that conversion and the run goes on;
// anywhere else it ends the program with the fatal report, which is written even when no memory
// is left at all. Each case runs in a child process whose address space is limited.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/person/person.h"
#include "support/process_status.h"
#include "support/scenario.h"
#include "ui/main_window.h"

namespace {

using testing_support::ScenarioTest;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer reserves far more address space than any limit
#else
constexpr bool kSanitized = false;
#endif

// Lets the process take `moreMib` beyond what it holds now.
bool LimitAddressSpace(long moreMib) {
  const long now = testing_support::ProcessStatusKib("VmSize");
  const rlimit limit{static_cast<rlim_t>((now + moreMib * 1024) * 1024),
                     static_cast<rlim_t>((now + moreMib * 1024) * 1024)};
  return now > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

struct ChildEnd {
  int exitCode = -1;  // -1 when it did not exit by itself
  std::string errorOutput;
};

// Calls `body` as the program's own frames would: an exception it lets out is caught by nobody.
template <typename Body>
int Uncaught(Body& body) noexcept {
  return body();
}

// Runs `body` in a child process and returns how it ended and what it wrote to standard error.
template <typename Body>
ChildEnd InChild(Body body) {
  std::array<int, 2> pipeFds{};
  ChildEnd end;
  if (::pipe(pipeFds.data()) != 0) {
    return end;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::_exit(Uncaught(body));
  }
  ::close(pipeFds[1]);
  std::array<char, 512> buffer{};
  for (ssize_t got; (got = ::read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
    end.errorOutput.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    end.exitCode = WEXITSTATUS(status);
  }
  return end;
}

void LittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>(value >> (8 * i)));
  }
}

// An RLE8 BMP of 8000 x 8000 pixels in half a megabyte: its decoding takes 128 MB.
std::string LargeRleBmp() {
  constexpr std::uint32_t kSide = 8000;
  std::string rows;
  for (std::uint32_t row = 0; row < kSide; ++row) {
    for (std::uint32_t x = 0; x < kSide; x += 250) {
      rows += {static_cast<char>(250), static_cast<char>(row % 2)};
    }
    rows += {0, 0};  // end of line
  }
  rows += {0, 1};  // end of bitmap
  std::string bmp = "BM";
  LittleEndian(bmp, static_cast<std::uint32_t>(14 + 40 + 8 + rows.size()), 4);
  LittleEndian(bmp, 0, 4);
  LittleEndian(bmp, 14 + 40 + 8, 4);
  LittleEndian(bmp, 40, 4);
  LittleEndian(bmp, kSide, 4);
  LittleEndian(bmp, kSide, 4);
  LittleEndian(bmp, 1, 2);
  LittleEndian(bmp, 8, 2);
  LittleEndian(bmp, 1, 4);  // RLE8
  LittleEndian(bmp, static_cast<std::uint32_t>(rows.size()), 4);
  LittleEndian(bmp, 2835, 4);
  LittleEndian(bmp, 2835, 4);
  LittleEndian(bmp, 2, 4);
  LittleEndian(bmp, 0, 4);
  bmp += std::string("\0\0\0\0\xff\xff\xff\0", 8);
  return bmp + rows;
}

class MemoryFailureTest : public ScenarioTest {
 protected:
  // Runs the program with its script in a child process that may take `moreMib` beyond what it
  // holds: it must end in order, with `expected` as its one message.
  ChildEnd RunLimited(long moreMib, const std::string& expected) {
    return InChild([&] {
      if (!LimitAddressSpace(moreMib)) {
        return 2;
      }
      const int exitCode = Run();
      const auto& messages = rt::person::Messages();
      const bool told = messages.size() == 1 && messages.front().text == expected;
      for (const auto& message : messages) {
        std::fprintf(stderr, "shown: %s\n", message.text.c_str());
      }
      return exitCode == 0 && told ? 0 : 1;
    });
  }
};

TEST_F(MemoryFailureTest, ConversionThatRunsOutOfMemoryFailsThatEntryAndTheRunGoesOn) {
  if (kSanitized) {
    GTEST_SKIP() << "an address-space limit cannot be set under the sanitizer";
  }
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  const std::string large = in + "/large.bmp";
  testing_support::WriteWholeFile(large, LargeRleBmp());
  const std::string small = Picture(in, "small.bmp", 4);
  StoreSettings(out, 5);
  AddThroughFileDialog({large, small});
  script.Click(工具条1, toolbar::kStartConversion).CloseMessage();
  const std::string expected =
      "转换了 1 张图片, 1 张失败:\n第 1 张 " + large + ": 不是图片或图片已损坏";

  const ChildEnd end = RunLimited(64, expected);

  EXPECT_EQ(end.exitCode, 0) << end.errorOutput;
  EXPECT_EQ(FileNames(out), std::vector<std::string>{"2.png"});
}

// A 3 GB disk image in the list, in a process that could not hold a tenth of it: the entry fails
// by its size, unread, and the picture after it is converted.
TEST_F(MemoryFailureTest, DiskImageInTheListFailsAsTooLargeWithoutBeingRead) {
  if (kSanitized) {
    GTEST_SKIP() << "an address-space limit cannot be set under the sanitizer";
  }
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  const std::string image = in + "/disk.img";
  testing_support::WriteWholeFile(image, "");
  ASSERT_EQ(::truncate(image.c_str(), off_t{3} << 30), 0);  // sparse: it takes no disk
  const std::string small = Picture(in, "small.bmp", 4);
  StoreSettings(out, 5);
  AddThroughFileDialog({image, small});
  script.Click(工具条1, toolbar::kStartConversion).CloseMessage();
  const std::string expected = "转换了 1 张图片, 1 张失败:\n第 1 张 " + image + ": 文件太大";

  const ChildEnd end = RunLimited(64, expected);

  EXPECT_EQ(end.exitCode, 0) << end.errorOutput;
  EXPECT_EQ(FileNames(out), std::vector<std::string>{"2.png"});
}

// Takes every byte the address space still allows, then asks for more outside any conversion.
void UseUpMemory() {
  std::vector<std::unique_ptr<char[]>> held;
  held.reserve(1 << 16);
  for (std::size_t block = std::size_t{1} << 20; block >= 16; block /= 2) {
    while (held.size() < held.capacity()) {
      std::unique_ptr<char[]> taken(new (std::nothrow) char[block]);
      if (!taken) {
        break;
      }
      held.push_back(std::move(taken));
    }
  }
  const std::vector<char> more(std::size_t{1} << 20);
  std::fprintf(stderr, "still running with %zu more bytes\n", more.size());
}

TEST_F(MemoryFailureTest, MemoryGoneOutsideAConversionEndsWithTheFatalReport) {
  if (kSanitized) {
    GTEST_SKIP() << "an address-space limit cannot be set under the sanitizer";
  }
  rt::person::Setup setup = SetupInProgramFolder();

  const ChildEnd end = InChild([&] {
    if (!LimitAddressSpace(32)) {
      return 2;
    }
    rt::person::Prepare(setup);
    return rt::RunProcess(UseUpMemory);
  });

  EXPECT_EQ(end.exitCode, 255);
  EXPECT_EQ(end.errorOutput, "picbatch: fatal error: memory cannot be obtained\n");
}

}  // namespace
