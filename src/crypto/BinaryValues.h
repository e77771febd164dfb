// Fixed-size raw byte fields of stored records: a public key blob, a contract result and a
// signature. Zero-padded, compared bytewise.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvex {

// An RSA public key blob, zero-padded to 200 bytes.
struct TPublicKey {
  std::array<uint8_t, 200> Data{};

  // Zero-filled, then the first min(length, 200) bytes.
  static TPublicKey Create(const void* AData, uint32_t ALength) noexcept;
  static TPublicKey Create(std::span<const uint8_t> bytes) noexcept;

  // Base64 of all 200 bytes, padding included: 268 characters.
  std::string ToString() const;
  std::vector<uint8_t> ToBytes() const { return {Data.begin(), Data.end()}; }

  friend bool operator==(const TPublicKey&, const TPublicKey&) = default;
};

// The raw bytes of a contract result.
struct TResultData {
  std::array<uint8_t, 64> Data{};

  // The 64 byte values in decimal joined by ",".
  std::string ToString() const;
  std::vector<uint8_t> ToBytes() const { return {Data.begin(), Data.end()}; }

  friend bool operator==(const TResultData&, const TResultData&) = default;
};

// Raw signature bytes, zero-padded to 64.
struct TSignData {
  std::array<uint8_t, 64> Data{};

  // Zero-filled, then the first min(size, 64) bytes.
  static TSignData FromBytes(std::span<const uint8_t> bytes) noexcept;

  // Base64 of all 64 bytes: 88 characters.
  std::string ToString() const;
  std::vector<uint8_t> ToBytes() const { return {Data.begin(), Data.end()}; }

  friend bool operator==(const TSignData&, const TSignData&) = default;
};

static_assert(sizeof(TPublicKey) == 200 && alignof(TPublicKey) == 1);
static_assert(sizeof(TResultData) == 64 && alignof(TResultData) == 1);
static_assert(sizeof(TSignData) == 64 && alignof(TSignData) == 1);

}  // namespace norvex
