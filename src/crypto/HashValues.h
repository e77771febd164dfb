// Fixed-size hash values of stored records: raw 32-byte arrays, compared bytewise.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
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

// A SHA-256 digest of a file, a byte array or a stream.
struct TFileHash {
  std::array<uint8_t, 32> Data{};

  // Raises EInOutError when the file cannot be read.
  static TFileHash Create(const std::string& FileName);
  static TFileHash Create(std::span<const uint8_t> bytes);
  // From the stream's position to its end, in blocks of 4096 bytes; the stream ends at its end.
  // Raises std::ios_base::failure when the stream reports a read error.
  static TFileHash Create(std::istream& stream);

  // Zero-filled, then the first min(size, 32) bytes.
  static TFileHash FromBytes(std::span<const uint8_t> bytes) noexcept;
  // Hexadecimal pairs read up to the first bad one; the rest stays zero. Never raises.
  static TFileHash FromHex(std::string_view text);

  std::string ToString() const;
  std::vector<uint8_t> ToBytes() const { return {Data.begin(), Data.end()}; }

  friend bool operator==(const TFileHash&, const TFileHash&) = default;
};

static_assert(sizeof(TBlockHash) == 32 && alignof(TBlockHash) == 1);
static_assert(sizeof(TFileHash) == 32 && alignof(TFileHash) == 1);

}  // namespace norvex
