// The libFuzzer target over config.ini loads and stores (preset fuzz; run it with fuzz/run).
#include <cstddef>
#include <cstdint>

#include "config_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunConfigInput({data, size});
  return 0;
}
