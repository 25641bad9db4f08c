// libFuzzer target for the save-file loader: arbitrary bytes through the same parse as a load from disk.
#include "SaveLoaderOracle.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A round-trip difference throws std::logic_error, which escapes and stops the fuzzer with the input.
  save_fuzz::CheckSaveBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
