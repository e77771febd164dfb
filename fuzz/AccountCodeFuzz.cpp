// Account codes come from requests and addresses typed by users: decoding never fails, and a
// number it finds survives a fresh encoding.
#include <cstdlib>
#include <string_view>

#include "crypto/AccountCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int64_t value = norvex::DecodeCode(text);
  if (value < 0 || static_cast<uint64_t>(value) > norvex::kAccountCodeMaxValue) std::abort();
  if (value != 0 && norvex::DecodeCode(norvex::EncodeCode(static_cast<uint64_t>(value))) != value)
    std::abort();
  return 0;
}
