// A recipient as a user types or pastes it (or a scanned code delivers it): an account ID is
// read only when it fits the 32-bit IDs, never wrapped round onto another account.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/AccountIDText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t id = -1;
  if (norvex::ParseAccountID(text, id) && (id < INT32_MIN || id > INT32_MAX)) std::abort();
  return 0;
}
