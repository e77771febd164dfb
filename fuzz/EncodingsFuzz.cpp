// Hex and Base64 readers over any text, and the writers' round trip over any bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "lib/Encodings.h"
#include "lib/Unicode.h"

// Calls whose result is discarded only have to survive arbitrary text; the three round trips must
// return the exact input bytes, an empty input included, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::span<const uint8_t> bytes(data, size);
  (void)norvex::HexOrBase64ToBytes(text);
  if (norvex::Base64ToBytes(norvex::BytesToBase64(bytes, true)) !=
      std::vector<uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
  if (norvex::HexToBytes(norvex::BytesToHex(bytes)) !=
      std::vector<uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
  // Holds only if each of the 256 byte values maps to a character of its own.
  if (norvex::Utf8ToAnsi(norvex::AnsiToUtf8(bytes)) !=
      std::vector<uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
  (void)norvex::Utf16ToUtf8(norvex::Utf8ToUtf16(text));
  return 0;
}
