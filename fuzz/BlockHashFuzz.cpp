// The scalar and SHA-NI block hash paths agree on every input.
#include <cstdlib>

#include "crypto/BlockHash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto scalar = norvex::BlockHashScalar(bytes);
  if (norvex::BlockHashHasShaNi() && norvex::BlockHashShaNi(bytes) != scalar) std::abort();
  return 0;
}
