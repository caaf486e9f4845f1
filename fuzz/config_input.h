// The fuzzing entry for the configuration file, shared by the libFuzzer target and the replay.
// One input is a store to make and the bytes of a config.ini:
//   byte 0       the store: even stores the save folder, odd the format code
//   byte 1       the length n (mod 32) of the value stored
//   n bytes      the value, each byte made printable (0x20 to 0x7E), blanks and quotes included
//   the rest     the file as it stands before the store
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

// Loads the configuration from the file, makes the store, and checks that the store destroyed
// nothing of the file's other content: every other section and key is still there with the
// value it had, and the stored value loads back as it was stored. A broken promise aborts the
// process, which the fuzzer reports as a crash.
void RunConfigInput(std::span<const std::uint8_t> input);

}  // namespace fuzz
