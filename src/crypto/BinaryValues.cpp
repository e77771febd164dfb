/*
 * Copies byte runs of varying length into zero-filled fixed fields and turns such fields into
 * Base64 or decimal text.
 */
#include "crypto/BinaryValues.h"

#include <algorithm>

#include "lib/Encodings.h"

namespace norvex {
namespace {

// Bytes past N are dropped and a shorter input leaves the tail untouched, so data must arrive
// zeroed.
template <size_t N>
void CopyTruncated(std::array<uint8_t, N>& data, std::span<const uint8_t> bytes) noexcept {
  std::copy_n(bytes.begin(), std::min(bytes.size(), N), data.begin());
}

}  // namespace

TPublicKey TPublicKey::Create(const void* AData, uint32_t ALength) noexcept {
  return Create({static_cast<const uint8_t*>(AData), ALength});
}

TPublicKey TPublicKey::Create(std::span<const uint8_t> bytes) noexcept {
  TPublicKey key;
  CopyTruncated(key.Data, bytes);
  return key;
}

std::string TPublicKey::ToString() const {
  return BytesToBase64(Data, false);
}

std::string TResultData::ToString() const {
  std::string text;
  // Three digits and a comma at most for each byte, so 256 characters hold the whole text without
  // regrowth.
  text.reserve(Data.size() * 4);
  for (size_t i = 0; i < Data.size(); ++i) {
    if (i > 0) text.push_back(',');
    text += std::to_string(Data[i]);
  }
  return text;
}

TSignData TSignData::FromBytes(std::span<const uint8_t> bytes) noexcept {
  TSignData sign;
  CopyTruncated(sign.Data, bytes);
  return sign;
}

std::string TSignData::ToString() const {
  return BytesToBase64(Data, false);
}

}  // namespace norvex
