// Lower-case hex text of bytes, for comparing with frozen test vectors.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace norvex::test {

inline std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

}  // namespace norvex::test
