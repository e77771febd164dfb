/*
 * Converts between UTF-8 text and zero-padded 8-bit fields.
 */
#include "lib/FixedBytes.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "lib/Unicode.h"

namespace norvex {

void StrToFixedBytes(std::string_view text, void* buffer, size_t size) {
  if (size == 0) return;
  std::memset(buffer, 0, size);
  // A UTF-8 character takes at most 4 bytes, so 4 * size bytes are enough to fill the field, and a
  // huge text is not converted whole.
  const std::vector<uint8_t> ansi = Utf8ToAnsi(text.substr(0, std::min(text.size(), 4 * size)));
  if (!ansi.empty()) std::memcpy(buffer, ansi.data(), std::min(size, ansi.size()));
}

std::string FixedBytesToStr(const void* buffer, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (size > 0 && bytes[size - 1] == 0) --size;
  return AnsiToUtf8(std::span<const uint8_t>(bytes, size));
}

}  // namespace norvex
