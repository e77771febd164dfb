// Fixed-size hash values of stored records: raw 32-byte arrays, compared bytewise.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvex {

// A block hash: the link of every chained record.
struct TBlockHash {
  std::array<uint8_t, 32> Data{};

  static TBlockHash Create(const void* AData, uint32_t ALength) noexcept;
  static TBlockHash Create(std::span<const uint8_t> bytes) noexcept;

  // 64 lower-case hexadecimal digits.
  std::string ToString() const;
  std::vector<uint8_t> ToBytes() const { return {Data.begin(), Data.end()}; }

  friend bool operator==(const TBlockHash&, const TBlockHash&) = default;
  // Equal only to an array of exactly 32 equal bytes.
  friend bool operator==(const TBlockHash& hash, std::span<const uint8_t> bytes) noexcept;
};
static_assert(sizeof(TBlockHash) == 32 && alignof(TBlockHash) == 1);

}  // namespace norvex
