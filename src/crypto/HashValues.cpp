#include "crypto/HashValues.h"

#include <algorithm>

#include "crypto/BlockHash.h"

namespace norvex {
namespace {

std::string LowerHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

TBlockHash TBlockHash::Create(const void* AData, uint32_t ALength) noexcept {
  return Create({static_cast<const uint8_t*>(AData), ALength});
}

TBlockHash TBlockHash::Create(std::span<const uint8_t> bytes) noexcept {
  return TBlockHash{BlockHash(bytes)};
}

std::string TBlockHash::ToString() const {
  return LowerHex(Data);
}

bool operator==(const TBlockHash& hash, std::span<const uint8_t> bytes) noexcept {
  return std::ranges::equal(hash.Data, bytes);
}

}  // namespace norvex
